#pragma once

#include <QIcon>

// What title bars and taskbars draw; the main window carries these from its first frame, and
// the larger sizes once the rest of start-up is done.
constexpr int SmallIconSizesUpTo = 48;

// The emblem at every size it is drawn for up to largest; at 32 pixels the designed window
// icon. Each size is read from its picture when it is asked for.
QIcon ApplicationWindowIcon(int largest = 256);
