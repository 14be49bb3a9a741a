// Runs a CORPUS.IN line: hexadecimal key codes separated by blanks, P for
// "Num Lock off and on again". The calculator starts from its load-time
// state; scripted::lastDisplay() and scripted::trail() give what it showed.
#pragma once

void runScript(const char* line);
