#pragma once

// The appearance flag: whether images with a light and a dark variant show
// the dark one. An image reads the flag once, when it is first made, and
// keeps that variant; setting the flag later changes only images made after.
// Clear at start.
bool isDarkAppearance();
void setDarkAppearance(bool dark);
