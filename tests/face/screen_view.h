// Test helpers: the in-memory screen as the user sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"

uint8_t charAt(int column, int row);
uint8_t attrAt(int column, int row);

// Characters of `width` cells from (column, row), decoded to UTF-8.
std::string textAt(int column, int row, int width);

// Every byte of the shown screen (columns * rows * 2).
std::vector<uint8_t> screenBytesNow();

// Fills the shown screen with a seeded pattern of characters and attributes.
void fillPattern(uint32_t seed);

// The window's 16 rows of 21 cells at (column, row), as bytes.
std::vector<uint8_t> windowCells(int column, int row);

// `screen` with `cells` (from windowCells) pasted at (column, row).
std::vector<uint8_t> withWindow(std::vector<uint8_t> screen, const std::vector<uint8_t>& cells,
                                int column, int row);
