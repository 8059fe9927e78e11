#pragma once
// A step from a cell to one of its eight neighbours (y grows downward).
enum class Direction : int {
  None = 0,
  Left = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  TopLeft = 5,
  TopRight = 6,
  BottomLeft = 7,
  BottomRight = 8,
};
