/*
 * Collects practice tasks with their answers, either from the variant generator or from a folder.
 * Generated variants arrive with an answer, while folder tasks are solved here, which also weeds
 * out files whose program fails. The two functions share no state, and each reports a series it
 * cannot supply by throwing ETaskFileError with a text for the user.
 */
#include "PracticeSeries.h"

#include "robot_task.h"

#include <algorithm>
#include <system_error>

std::vector<TPracticeItem> GeneratedPractice(const TPracticeRequest& Request) {
    robot::TGenerateOptions o;
    o.Count = Request.Count;
    o.Seed = Request.Seed;
    o.W = Request.W;
    o.H = Request.H;
    o.Is2013 = Request.Is2013;
    o.Answer = Request.HasAnswer ? Request.Answer : robot::DefaultAnswerRange(o.W, o.H);
    o.WallsCount = robot::DefaultWallsCountRange(o.W, o.H);
    const robot::TGenerateResult g = robot::GenerateVariants(o);
    // A shortfall refuses the whole series: 7 variants found for a Count of 10 throw, they do not
    // make a shorter practice.
    if (static_cast<int>(g.Variants.size()) < o.Count)
        throw robot::ETaskFileError("на поле " + std::to_string(o.W) + "x" + std::to_string(o.H) +
                                    " не нашлось " + std::to_string(o.Count) +
                                    " различных заданий с ответами от " +
                                    std::to_string(o.Answer.Min) + " до " +
                                    std::to_string(o.Answer.Max) + ": расширьте диапазон ответов");
    std::vector<TPracticeItem> items;
    for (std::size_t k = 0; k < g.Variants.size(); ++k)
        items.push_back({"seed:" + std::to_string(o.Seed) + ":" + std::to_string(k + 1),
                         robot::TaskOfVariant(g.Variants[k], o), g.Variants[k].Answer});
    return items;
}

std::vector<TPracticeItem> FolderPractice(const std::filesystem::path& Folder,
                                          std::vector<std::string>& Skipped) {
    namespace fs = std::filesystem;
    const std::string folder = robot::PathToUtf8(Folder);
    std::error_code ec;
    if (!fs::is_directory(Folder, ec))
        throw robot::ETaskFileError("«" + folder + "» — не папка с заданиями");
    std::vector<fs::path> files;
    const std::string tail = robot::TaskFileExtension;
    // A failed open or increment sets ec and ends the loop; the check after it then rejects the
    // folder, so a partial listing is not used.
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = robot::PathToUtf8(it->path().filename());
        // The length test comes first so that the subtraction cannot wrap below zero; a file named
        // exactly like the extension is passed over.
        if (name.size() > tail.size() &&
            name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            files.push_back(it->path());
    }
    if (ec)
        throw robot::ETaskFileError("не удаётся прочитать папку «" + folder +
                                    "»: " + robot::SystemErrorText(ec.value()));
    // Directory order is unspecified, so sorting makes the series repeatable. Names compare as
    // text: 10.robot.json comes before 2.robot.json.
    std::sort(files.begin(), files.end());
    std::vector<TPracticeItem> items;
    Skipped.clear();
    for (const fs::path& file : files) {
        const std::string name = robot::PathToUtf8(file.filename());
        try {
            robot::TTask task = robot::ReadTaskFile(file);
            robot::TRobotEngine engine;
            // Solved before the push below, which moves the task away.
            const int answer = robot::SolveProblem(engine, robot::ProblemOf(task));
            items.push_back({name, std::move(task), answer});
        } catch (const robot::ETaskFileError& e) {
            Skipped.push_back(name + ": " + e.what());
        } catch (const robot::ESyntaxError& e) {
            Skipped.push_back(name + ": в программе ошибка: " + std::string(e.what()));
        } catch (const robot::EInOutError& e) {
            Skipped.push_back(name +
                              ": решение останавливается на ошибке: " + std::string(e.what()));
        }
    }
    if (items.empty())
        throw robot::ETaskFileError("в папке «" + folder + "» нет заданий для тренировки (файлов " +
                                    tail + ")");
    return items;
}
