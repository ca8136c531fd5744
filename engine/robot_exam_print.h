// Programs and questions as the exam prints them: a robot-language program (or the four
// commands of the older form) in the exam's notation, with НАЧАЛО … КОНЕЦ, КОНЕЦ ПОКА and
// КОНЕЦ ЕСЛИ, and the exam's question for a field.
#pragma once

#include "robot_engine.h"

namespace robot {

// The 2013 program in the exam's notation, one statement per line, two blanks of indent per
// level inside НАЧАЛО … КОНЕЦ, every condition in angle brackets as the 2011 lines have it:
//   НАЧАЛО
//   ПОКА <слева свободно ИЛИ сверху свободно>
//     ЕСЛИ <слева свободно>
//       ТО влево
//       ИНАЧЕ вверх
//     КОНЕЦ ЕСЛИ
//   КОНЕЦ ПОКА
//   КОНЕЦ
// A branch of one move stands on the line of its ТО or ИНАЧЕ; a longer branch starts there
// and goes on one level deeper. Text after the closing КОНЕЦ of the program is left out, as
// the compiler ignores it. Raises ESyntaxError (the compiler's) when Source does not compile.
TStrings ExamProgram2013(const TStrings& Source);

// The 2011 commands as one-line loops: ur becomes ПОКА <сверху свободно> вправо. The program
// ends at the first blank command, as the interpreter does. Raises EInOutError for a command
// that is not two letters of "lrud" (any case, blanks around it allowed).
TStrings ExamProgram2011(const TStrings& Commands);

// The exam's question: in the 2013 form it names the target as the exam's picture labels it
// (capital column letter, rows counted from 1 at the top), for example "(клетка F6)".
Text ExamQuestion(bool Is2013, int H, char16_t TargetCol, int TargetRow);

} // namespace robot
