// Random bytes read as a task file. Reading either gives a task or raises ETaskFileError with
// a message; a task read is written and read back to the same problem, texts and other keys,
// and the bytes written read back to the same bytes.
#include "fuzz_support.h"
#include "robot_taskfile.h"

using namespace robot;
using robot::fuzz::Check;
using robot::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TTask task;
    try {
        task = ReadTask(bytes);
    } catch (const ETaskFileError& e) {
        Check(std::string_view(e.what()).size() > 0, "empty message");
        return 0;
    }
    const std::string written = WriteTask(task);
    TTask back;
    try {
        back = ReadTask(written);
    } catch (const ETaskFileError& e) {
        Fail("a written task does not read back", std::string(e.what()) + "\n" + written);
    }
    Check(SameProblem(task, back) && back.Walls == task.Walls && back.Title == task.Title &&
              back.Question == task.Question && back.Answer == task.Answer &&
              back.OtherKeys == task.OtherKeys,
          "the task read back differs", [&] { return written; });
    Check(WriteTask(back) == written, "the bytes written differ the second time",
          [&] { return written; });
    return 0;
}
