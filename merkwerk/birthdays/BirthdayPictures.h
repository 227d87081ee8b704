#pragma once

#include <QIcon>

namespace mw {

// The three pictures of the birthday list, drawn by the program: 1 a cake, 2 a
// present, 3 a balloon. Other numbers give a null icon.
QIcon BirthdayPicture(int number);

} // namespace mw
