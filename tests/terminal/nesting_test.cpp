// numlet under numlet: the child finds NUMLET=1, and a numlet started
// there runs its command itself, under the calculator already up, or
// without a command says so and leaves the shell that typed it alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/tmux_session.h"

namespace {

const std::string numlet = NUMLET_PATH;

TEST(Nesting, ChildFindsNumletSet) {
    TmuxSession t(80, 25, "env -u NUMLET " + numlet + " sh -c 'echo \"child NUMLET=[$NUMLET]\"; sleep 60'");
    EXPECT_TRUE(t.waitForText("child NUMLET=[1]")) << t.screen();
}

// Run inside numlet, a second numlet becomes its command (exec): the
// command's parent is the shell that started the second numlet, not a
// numlet of its own; its output and exit status are the command's.
TEST(Nesting, InnerNumletRunsTheCommandInItsPlace) {
    const std::string inner = numlet + " sh -c \"echo inner parent=\\$(cat /proc/\\$PPID/comm); exit 4\"";
    TmuxSession t(80, 25, "env -u NUMLET " + numlet + " sh -c '" + inner + "; echo status=$?; sleep 60'");
    ASSERT_TRUE(t.waitForText("status=")) << t.screen();
    const std::string screen = t.screen();
    EXPECT_NE(screen.find("numlet: already running; sh runs without a second calculator"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("inner parent=sh"), std::string::npos) << screen;
    EXPECT_NE(screen.find("status=4"), std::string::npos) << screen;
    // The one calculator is still there over it all.
    t.keys({"F12"});
    EXPECT_TRUE(t.waitForText("0.0000")) << t.screen();
}

struct NestedCase {
    const char* arguments;
    int status;
    const char* output;   // standard error and output together
};

TEST(Nesting, StartedWhereNumletIsSet) {
    const NestedCase cases[] = {
        {"", 1, "numlet: already running in this terminal (NUMLET is set)\n"},
        {"sh -c 'echo out; exit 3'", 3, "numlet: already running; sh runs without a second calculator\nout\n"},
        {"-- sh -c 'exit 0'", 0, "numlet: already running; sh runs without a second calculator\n"},
        {"no-such-command-here", 127, "numlet: no-such-command-here: command not found\n"},
        {"/", 126, "numlet: /: Is a directory\n"},
        {"--version", 0, "numlet " NUMLET_VERSION "\n"},
    };
    for (const NestedCase& c : cases) {
        int status = -1;
        // No terminal is needed: nothing is drawn.
        const std::string out =
            shellOutput("NUMLET=1 " + numlet + " " + c.arguments + " 2>&1 </dev/null", &status);
        EXPECT_EQ(status, c.status) << c.arguments;
        EXPECT_EQ(out, c.output) << c.arguments;
    }
}

TEST(Nesting, EmptyNumletIsNotNested) {
    int status = -1;
    const std::string out = shellOutput("NUMLET= " + numlet + " true 2>&1 </dev/null", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "numlet: standard input and output must be a terminal\n");
}

}  // namespace
