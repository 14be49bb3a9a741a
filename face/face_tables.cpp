// The face's data: the three page pictures, the key labels and their places.
#include "face/face_tables.h"

// Code page 437: C9 BB C8 BC corners, CD BA double lines, CB CA CC B9 CE
// junctions, E3 pi, FB square root.
constexpr char faceTemplates[pageCount][windowHeight][windowWidth + 1] = {
    {   // page 0
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",  // ╔═══════════════════╗
        "\xBA\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\xBA",  // ║╔═════════════════╗║
        "\xBA\xBA                 \xBA\xBA",  // ║║                 ║║
        "\xBA\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\xBA",  // ║╚═════════════════╝║
        "\xBA \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB \xBA",  // ║ ╔═══╦═══╦═══╦═══╗ ║
        "\xBA \xBAOFF\xBA / \xBA * \xBA - \xBA \xBA",  // ║ ║OFF║ / ║ * ║ - ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xBA",  // ║ ╠═══╬═══╬═══╬═══╣ ║
        "\xBA \xBA 7 \xBA 8 \xBA 9 \xBA   \xBA \xBA",  // ║ ║ 7 ║ 8 ║ 9 ║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 + \xBA \xBA",  // ║ ╠═══╬═══╬═══╣ + ║ ║
        "\xBA \xBA 4 \xBA 5 \xBA 6 \xBA   \xBA \xBA",  // ║ ║ 4 ║ 5 ║ 6 ║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xBA",  // ║ ╠═══╬═══╬═══╬═══╣ ║
        "\xBA \xBA 1 \xBA 2 \xBA 3 \xBA E \xBA \xBA",  // ║ ║ 1 ║ 2 ║ 3 ║ E ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 N \xBA \xBA",  // ║ ╠═══╩═══╬═══╣ N ║ ║
        "\xBA \xBA   0   \xBA . \xBA T \xBA \xBA",  // ║ ║   0   ║ . ║ T ║ ║
        "\xBA \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC \xBA",  // ║ ╚═══════╩═══╩═══╝ ║
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",  // ╚═══════════════════╝
    },
    {   // page 1
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",  // ╔═══════════════════╗
        "\xBA\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\xBA",  // ║╔═════════════════╗║
        "\xBA\xBA                 \xBA\xBA",  // ║║                 ║║
        "\xBA\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\xBA",  // ║╚═════════════════╝║
        "\xBA \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB \xBA",  // ║ ╔═══╦═══╦═══╦═══╗ ║
        "\xBA \xBAOFF\xBA" "CLX\xBAX|Y\xBA" "FIX\xBA \xBA",  // ║ ║OFF║CLX║X|Y║FIX║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xBA",  // ║ ╠═══╬═══╬═══╬═══╣ ║
        "\xBA \xBA" "EEX\xBA" "CHS\xBA \xE3 \xBA   \xBA \xBA",  // ║ ║EEX║CHS║ π ║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9   \xBA \xBA",  // ║ ╠═══╬═══╬═══╣   ║ ║
        "\xBA \xBA D \xBA E \xBA F \xBA   \xBA \xBA",  // ║ ║ D ║ E ║ F ║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xBA",  // ║ ╠═══╬═══╬═══╬═══╣ ║
        "\xBA \xBA A \xBA B \xBA C \xBA   \xBA \xBA",  // ║ ║ A ║ B ║ C ║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9   \xBA \xBA",  // ║ ╠═══╩═══╬═══╣   ║ ║
        "\xBA \xBA ROLL  \xBAX^2\xBA   \xBA \xBA",  // ║ ║ ROLL  ║X^2║   ║ ║
        "\xBA \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC \xBA",  // ║ ╚═══════╩═══╩═══╝ ║
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",  // ╚═══════════════════╝
    },
    {   // page 2
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",  // ╔═══════════════════╗
        "\xBA\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\xBA",  // ║╔═════════════════╗║
        "\xBA\xBA                 \xBA\xBA",  // ║║                 ║║
        "\xBA\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\xBA",  // ║╚═════════════════╝║
        "\xBA \xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB \xBA",  // ║ ╔═══╦═══╦═══╦═══╗ ║
        "\xBA \xBAOFF\xBA" "1/X\xBAY^X\xBA" "e^X\xBA \xBA",  // ║ ║OFF║1/X║Y^X║e^X║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xBA",  // ║ ╠═══╬═══╬═══╬═══╣ ║
        "\xBA \xBASIN\xBA" "COS\xBATAN\xBA   \xBA \xBA",  // ║ ║SIN║COS║TAN║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9   \xBA \xBA",  // ║ ╠═══╬═══╬═══╣   ║ ║
        "\xBA \xBA" "ASN\xBA" "ACS\xBA" "ATN\xBA   \xBA \xBA",  // ║ ║ASN║ACS║ATN║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xBA",  // ║ ╠═══╬═══╬═══╬═══╣ ║
        "\xBA \xBASTO\xBARCL\xBALST\xBA   \xBA \xBA",  // ║ ║STO║RCL║LST║   ║ ║
        "\xBA \xCC\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9   \xBA \xBA",  // ║ ╠═══╩═══╬═══╣   ║ ║
        "\xBA \xBA 10^X  \xBA\xFBX \xBA   \xBA \xBA",  // ║ ║ 10^X  ║√X ║   ║ ║
        "\xBA \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC \xBA",  // ║ ╚═══════╩═══╩═══╝ ║
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",  // ╚═══════════════════╝
    },
};

namespace {
// Counts each picture line up to its terminating zero, at compile time. A literal longer than 21
// characters already fails to compile, because a row holds 22 chars including the zero. A shorter
// one compiles quietly, with the rest of its row filled with zeros, so the short case is the one
// this check exists for. The count cannot run off a row, since a literal that fits leaves at least
// one zero in it.
constexpr bool everyLineIsFull() {
    // The loops take their bounds from the array itself, so a page or line added to the table is
    // checked without a change here.
    for (const auto& page : faceTemplates)
        for (const auto& line : page) {
            // Starts again for each line. Every \x escape is one character here: "\xBA\xBA", 17
            // spaces and "\xBA\xBA" count 2 + 17 + 2 = 21.
            int length = 0;
            while (line[length] != '\0') ++length;
            // drawFace writes each line as a string from window column 0, so a line one character
            // short would leave column 20 showing whatever was on the screen before.
            if (length != windowWidth) return false;
        }
    // Reached only when all 3 * 16 = 48 lines have counted exactly windowWidth.
    return true;
}
// Stops the build on a miscounted line, at no cost at run time. It needs faceTemplates to be
// constexpr and defined above it; the extern declaration in the header still gives the table
// external linkage.
static_assert(everyLineIsFull(), "every face line is windowWidth characters");
}  // namespace

// After a flash, flashLabel writes the label back over the picture in the normal attribute, so
// each entry must repeat the picture's characters at its keyColumn and keyRow, blanks included, or
// the picture stays altered until the next drawFace. For example, " ROLL  " on page 1 fills
// columns 3 to 9 of row 13, exactly between the two bars. The empty rows keep the index equal to
// KeyIndex; drawKey sends 5 and 16 to drawTallKey instead.
const char* const keyLabels[keyCount][pageCount] = {
    {"", "", ""},                          // 0 no key
    {"OFF", "OFF", "OFF"},                 // 1 Num Lock
    {" / ", "CLX", "1/X"},                 // 2 '/'
    {" * ", "X|Y", "Y^X"},                 // 3 '*'
    {" - ", "FIX", "e^X"},                 // 4 '-'
    {"", "", ""},                          // 5 '+': tallLabels
    {"   0   ", " ROLL  ", " 10^X  "},     // 6 '0'
    {" 1 ", " A ", "STO"},                 // 7 '1'
    {" 2 ", " B ", "RCL"},                 // 8 '2'
    {" 3 ", " C ", "LST"},                 // 9 '3'
    {" 4 ", " D ", "ASN"},                 // 10 '4'
    {" 5 ", " E ", "ACS"},                 // 11 '5'
    {" 6 ", " F ", "ATN"},                 // 12 '6'
    {" 7 ", "EEX", "SIN"},                 // 13 '7'
    {" 8 ", "CHS", "COS"},                 // 14 '8'
    {" 9 ", " \xE3 ", "TAN"},              // 15 '9'
    {"", "", ""},                          // 16 Enter: tallLabels
    {" . ", "X^2", "\xFBX "},              // 17 '.'
};

//                                      0  1  2   3   4   5  6  7  8   9  10 11  12 13 14  15 16  17
const uint8_t keyColumn[keyCount] = {0, 3, 7, 11, 15, 15, 3, 3, 7, 11, 3, 7, 11, 3, 7, 11, 15, 11};
// Offsets from the window's top left corner, to which drawText adds windowCol and windowRow. Key
// '5' is index 11 (0x35 - 0x2A), so its label starts at column 7, row 9. For 5 and 16 drawTallKey
// adds 0 to 2 to the row. A key moved in the pictures must be moved here too.
const uint8_t keyRow[keyCount] =    {0, 5, 5, 5,  5,  7,  13, 11, 11, 11, 9, 9, 9, 7, 7, 7, 11, 13};

// The outer order must match tallEnter = 0 and tallPlus = 1. Pages 0 and 2 repeat the same letters
// for both modes so that drawTallKey can index without a special case. With hexMode set on page 1,
// '+' takes [1][1][1] and writes H, E, X down rows 7, 8 and 9. The pictures of pages 1 and 2 leave
// these keys blank, so their letters come from here alone. runPass runs a key's action before
// flashLabel, so a key that toggles a mode flashes the name of the new one.
const char tallLabels[2][pageCount][2][3][4] = {
    {   // Enter, by angleMode
        {{" E ", " N ", " T "}, {" E ", " N ", " T "}},   // page 0: ENT
        {{" R ", " A ", " D "}, {" D ", " E ", " G "}},   // page 1: RAD / DEG
        {{" L ", " O ", " G "}, {" L ", " O ", " G "}},   // page 2: LOG
    },
    {   // '+', by hexMode
        {{"   ", " + ", "   "}, {"   ", " + ", "   "}},   // page 0: +
        {{" D ", " E ", " C "}, {" H ", " E ", " X "}},   // page 1: DEC / HEX
        {{" L ", " N ", " X "}, {" L ", " N ", " X "}},   // page 2: LNX
    },
};
