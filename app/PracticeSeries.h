#pragma once
// The tasks of a practice series, each with the answer the pupil's count is checked against:
// the variants the generator makes for a seed (exactly those of robot-solve --generate with
// the same options), or the task files of a folder (a set made by robot-solve --generate
// --out, or any folder of task files). No widgets: the window's practice (Practice.h) and its
// tests take a series from here.
#include "robot_generate.h"
#include "robot_taskfile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TPracticeItem {
    std::string Name; // in the journal: the task file's name, or "seed:S:K" (K from 1)
    robot::TTask Task;
    int Answer = 0; // the count of the solve run
};

// A series of generated variants: the seed, the field, the form and the answers.
struct TPracticeRequest {
    std::uint32_t Seed = 1;
    int W = 6, H = 6;
    bool Is2013 = true;
    int Count = 10;
    bool HasAnswer = false; // otherwise robot::DefaultAnswerRange
    robot::TRange Answer;
};

// Tasks in a series made by the generator are this many unless asked otherwise.
inline constexpr int DefaultPracticeCount = 10;

// The variants robot-solve --generate Count --seed Seed --size WxH --form ... makes, with the
// default wall counts and, unless given, the default answer range. Throws
// robot::ETaskFileError when the generator cannot find them.
std::vector<TPracticeItem> GeneratedPractice(const TPracticeRequest& Request);

// The task files (*.robot.json) of the folder in the order of their names, each solved for
// its answer; the files that cannot be read or whose program stops at an error are left out
// and named in Skipped ("файл: причина"). Throws robot::ETaskFileError when the folder cannot
// be read or holds no task to practise on.
std::vector<TPracticeItem> FolderPractice(const std::filesystem::path& Folder,
                                          std::vector<std::string>& Skipped);
