#pragma once
// A list box (QComboBox) given an accessible name answers with that name. Qt's own answer
// on Linux names a list box after its current item (the 2011 page's "сверху " with its
// trailing blank), so that a screen reader cannot tell "Условие 1" from "Команда 1". The
// value is the current item without its trailing blanks. List boxes without a name of their
// own keep Qt's answer.
void InstallNamedComboAccessible();
