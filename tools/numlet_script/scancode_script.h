// `numlet-script --scancodes`: keyboard bytes through the whole activation path.
#pragma once

// argv holds the tokens after --scancodes (and after --screen, if given).
int runScancodeScript(int tokenCount, char** tokens, bool showScreen);
