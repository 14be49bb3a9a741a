// `numlet-script --scancodes`: keyboard bytes through the whole activation path.
#pragma once

#include <string>
#include <vector>

// The tokens are those after --scancodes (and after --screen, if given).
int runScancodeScript(const std::vector<std::string>& tokens, bool showScreen);
