// The answer to the start-up task (6 x 6, the seven default walls, target a6, the default
// program): the 21 qualifying cells in run order, each with the robot's path.
#pragma once

#include <string>
#include <vector>

// Gives the expected result as fixed data: a string per starting cell, holding the two-character
// cells of the path from the start to a6 with nothing between them. So "b5a5a6" starts at b5,
// steps to a5 and ends on a6. The strings stand by column and then by row of the start, so a
// comparison with them checks order as well as content.
inline const std::vector<std::string>& StartUpResults() {
    static const std::vector<std::string> r = {"a1a2a3a4a5a6",
                                               "a2a3a4a5a6",
                                               "a3a4a5a6",
                                               "a4a5a6",
                                               "a5a6",
                                               "a6",
                                               "b1a1a2a3a4a5a6",
                                               "b5a5a6",
                                               "b6a6",
                                               "c1b1a1a2a3a4a5a6",
                                               "c5b5a5a6",
                                               "c6b6a6",
                                               "d1c1b1a1a2a3a4a5a6",
                                               "d5c5b5a5a6",
                                               "d6c6b6a6",
                                               "e1d1c1b1a1a2a3a4a5a6",
                                               "e4e5d5c5b5a5a6",
                                               "e5d5c5b5a5a6",
                                               "f1e1d1c1b1a1a2a3a4a5a6",
                                               "f4e4e5d5c5b5a5a6",
                                               "f5e5d5c5b5a5a6"};
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return r;
}
