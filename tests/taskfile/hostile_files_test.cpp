// Task files read from and saved to hostile places: special files, links of every kind, a
// file of mode 0600, a second hard link, a full or read-only file system, a file-size limit.
// Each case gives its message (naming the reason) and leaves the folder exactly as it was, or
// writes just what was meant. Cases that need root (device nodes, owners, mounts) say so and
// are skipped otherwise.
#include "robot_taskfile.h"
#include "scratch_files.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <functional>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace robot::test {
namespace {

#ifdef __linux__

using ::testing::HasSubstr;

// Checks what saving and reading task files, and writing sets of files, do in awkward places of a
// file system. Most cases build a scratch folder, take a FolderPicture of it, run the operation
// and compare the message and a second picture with what is expected. Message turns an
// ETaskFileError into its text, and an empty string stands for success. The two tables feed SaveTo
// and ReadFrom, whose Make functions build the place and may ask for a skip; the tests after them
// deal with users, the write policy, swaps of whole sets and leftover temporaries. The write
// policy and the swap seam outlive a call, so the tests that set them put them back.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const ETaskFileError& e) {
        return e.what();
    }
    return "";
}

// Gives an equal task on each call, so a saved file can be compared byte for byte with
// WriteTask(NewTask()).
TTask NewTask() {
    TTask t = DefaultTask(4, 3);
    t.Title = u"новое";
    return t;
}

// Differs from what WriteTask gives, so a file left alone and a file written anew can be told
// apart by their bytes.
const std::string OldBytes = "old bytes\n";

// ---------------------------------------------------------------------------------------------
// Saving

struct TDestination {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* What;
    // Builds the place in Dir and returns the name to save to; sets Skip to say why a case
    // cannot run here.
    std::function<fs::path(const fs::path& Dir, std::string& Skip)> Make;
    const char* Refusal; // part of the message; null when the save goes through
    // After a save that went through: what it must have written.
    std::function<void(const fs::path& Dir)> Check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TDestination& c, std::ostream* os) {
    *os << c.What;
}

class SaveTo : public ::testing::TestWithParam<TDestination> {};

// Runs one row of the table. A row with a Refusal must leave the folder's picture unchanged; a row
// without one must give no message and then pass its own Check.
TEST_P(SaveTo, WritesExactlyWhatIsMeantOrNothing) {
    const TDestination& c = GetParam();
    TScratchFolder scratch("robot-hostile");
    std::string skip;
    // Make runs before the first picture is taken, so whatever it builds belongs to the state that
    // a refused save must keep.
    const fs::path target = c.Make(scratch.Path, skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    // The picture holds inode numbers as well as bytes, so a file replaced by an identical copy
    // would also show up as a change.
    const auto before = FolderPicture(scratch.Path);
    const std::string message = Message([&] { SaveTaskFile(target, NewTask()); });
    if (c.Refusal) {
        // The message has to quote the path that was passed in, so for a link it is the link's own
        // name and not that of its target.
        EXPECT_THAT(message, HasSubstr("«" + PathToUtf8(target) + "»"));
        EXPECT_THAT(message, HasSubstr(c.Refusal));
        EXPECT_EQ(FolderPicture(scratch.Path), before);
    } else {
        EXPECT_EQ(message, "");
        c.Check(scratch.Path);
    }
}

// Uses lstat, so a link is described itself and not its target. On failure the expectation is
// recorded and a zeroed struct comes back, so the caller goes on.
struct stat Stat(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Makes a file with the old bytes and returns its path. The mode is set by chmod after the
// writing, because the mode of a newly created file is cut by the umask, and a file made 0444 at
// once could not be filled by an ordinary user.
fs::path Old(const fs::path& dir, const char* name, unsigned mode = 0644) {
    Spit(dir / name, OldBytes);
    ::chmod((dir / name).c_str(), mode);
    return dir / name;
}

// The new task in the file, and nothing else in the folder but the names given.
void ExpectWritten(const fs::path& dir, const fs::path& file, std::size_t entries) {
    // Comparing with freshly generated text proves that the file holds the whole new task and no
    // rest of the old bytes.
    EXPECT_EQ(Slurp(file), WriteTask(NewTask()));
    // The count takes in links and folders at the top level, but nothing inside a subfolder.
    EXPECT_EQ(FolderPicture(dir).size(), entries) << "a temporary file was left";
}

// A row either has a null Refusal and a Check, or a Refusal and a null Check; the test calls Check
// only in the first case, so a new row must keep to this pairing. The function at the end of the
// table takes the test names from What.
INSTANTIATE_TEST_SUITE_P(Table, SaveTo,
                         ::testing::Values(TDestination{"new_name",
                                                        [](const fs::path& d, std::string&) {
                                                            return d / "t.robot.json";
                                                        },
                                                        nullptr,
                                                        [](const fs::path& d) {
                                                            ExpectWritten(d, d / "t.robot.json", 1);
                                                        }},
                                           TDestination{"mode_0600_kept",
                                                        [](const fs::path& d, std::string&) {
                                                            return Old(d, "t.robot.json", 0600);
                                                        },
                                                        nullptr,
                                                        [](const fs::path& d) {
                                                            ExpectWritten(d, d / "t.robot.json", 1);
                                                            // The mask 07777 drops the file type from st_mode
                                                            // and keeps the permission, set-id and sticky bits.
                                                            EXPECT_EQ(
                                                                Stat(d / "t.robot.json").st_mode &
                                                                    07777,
                                                                0600u);
                                                        }},
                                           TDestination{"mode_0664_kept_under_umask_022",
                                                        [](const fs::path& d, std::string&) {
                                                            ::umask(022);
                                                            // Under umask 022 a newly created file cannot get
                                                            // group write: 0664 & ~022 is 0644. Finding 0664
                                                            // after the save therefore means that the mode was
                                                            // set explicitly or the old file was kept.
                                                            return Old(d, "t.robot.json", 0664);
                                                        },
                                                        nullptr,
                                                        [](const fs::path& d) {
                                                            ExpectWritten(d, d / "t.robot.json", 1);
                                                            EXPECT_EQ(
                                                                Stat(d / "t.robot.json").st_mode &
                                                                    07777,
                                                                0664u);
                                                        }},
                                           TDestination{
                                               "owner_kept",
                                               [](const fs::path& d, std::string& skip) {
                                                   // Setting skip does not leave the function; the file
                                                   // is still made and the test body skips once Make
                                                   // has returned.
                                                   if (!RunningAsRoot())
                                                       skip = "changing a file's owner needs root";
                                                   // The numbers given to chown need no account behind
                                                   // them, and user and group differ, so a mix-up of
                                                   // the two would show in the Check.
                                                   const fs::path p = Old(d, "t.robot.json", 0640);
                                                   (void)!::chown(p.c_str(), 4321, 4322);
                                                   return p;
                                               },
                                               nullptr,
                                               [](const fs::path& d) {
                                                   ExpectWritten(d, d / "t.robot.json", 1);
                                                   const struct stat st = Stat(d / "t.robot.json");
                                                   EXPECT_EQ(st.st_uid, 4321u);
                                                   EXPECT_EQ(st.st_gid, 4322u);
                                                   EXPECT_EQ(st.st_mode & 07777, 0640u);
                                               }},
                                           TDestination{
                                               "link_followed",
                                               [](const fs::path& d, std::string&) {
                                                   Old(d, "real.robot.json", 0600);
                                                   // A relative target is resolved from the folder of
                                                   // the link, so this one points at the file beside
                                                   // it.
                                                   fs::create_symlink("real.robot.json",
                                                                      d / "link.robot.json");
                                                   return d / "link.robot.json";
                                               },
                                               nullptr,
                                               [](const fs::path& d) {
                                                   // Two entries are the file and its link. A save that
                                                   // replaced the link by a regular file would leave
                                                   // the old bytes in real.robot.json and fail here.
                                                   ExpectWritten(d, d / "real.robot.json", 2);
                                                   EXPECT_EQ(
                                                       fs::read_symlink(d / "link.robot.json"),
                                                       "real.robot.json");
                                                   EXPECT_EQ(Stat(d / "real.robot.json").st_mode &
                                                                 07777,
                                                             0600u);
                                               }},
                                           TDestination{
                                               "dangling_link_creates_its_target",
                                               [](const fs::path& d, std::string&) {
                                                   // The target does not exist yet; create_symlink does
                                                   // not check it. The save has to create
                                                   // made.robot.json and leave the link a link.
                                                   fs::create_symlink(d / "made.robot.json",
                                                                      d / "link.robot.json");
                                                   return d / "link.robot.json";
                                               },
                                               nullptr,
                                               [](const fs::path& d) {
                                                   ExpectWritten(d, d / "made.robot.json", 2);
                                                   EXPECT_TRUE(
                                                       fs::is_symlink(d / "link.robot.json"));
                                               }},
                                           TDestination{
                                               "chained_links",
                                               [](const fs::path& d, std::string&) {
                                                   fs::create_directory(d / "sub");
                                                   // The chain goes from first to sub/second and from
                                                   // there to ../end.robot.json. That last step is
                                                   // resolved from sub and so lands in d itself;
                                                   // resolving it from d would lead out of the scratch
                                                   // folder.
                                                   fs::create_symlink("sub/second", d / "first");
                                                   fs::create_symlink("../end.robot.json",
                                                                      d / "sub" / "second");
                                                   return d / "first";
                                               },
                                               nullptr,
                                               [](const fs::path& d) {
                                                   // The three entries are sub, first and the newly
                                                   // created end.robot.json.
                                                   ExpectWritten(d, d / "end.robot.json", 3);
                                                   EXPECT_EQ(fs::read_symlink(d / "first"),
                                                             "sub/second");
                                                   EXPECT_EQ(fs::read_symlink(d / "sub" / "second"),
                                                             "../end.robot.json");
                                               }},
                                           TDestination{
                                               "hard_link_written_in_place",
                                               [](const fs::path& d, std::string&) {
                                                   Old(d, "a.robot.json");
                                                   fs::create_hard_link(d / "a.robot.json",
                                                                        d / "b.robot.json");
                                                   return d / "a.robot.json";
                                               },
                                               nullptr,
                                               [](const fs::path& d) {
                                                   ExpectWritten(d, d / "a.robot.json", 2);
                                                   // A rename over a.robot.json would give that name a
                                                   // new inode and leave the old bytes under
                                                   // b.robot.json. Equal bytes and an equal inode
                                                   // together show that the shared file was written in
                                                   // place.
                                                   EXPECT_EQ(Slurp(d / "b.robot.json"),
                                                             WriteTask(NewTask()));
                                                   EXPECT_EQ(Stat(d / "a.robot.json").st_ino,
                                                             Stat(d / "b.robot.json").st_ino);
                                               }},
                                           TDestination{"fifo",
                                                        [](const fs::path& d, std::string&) {
                                                            ::mkfifo((d / "p.robot.json").c_str(),
                                                                     0644);
                                                            // Nobody reads from this FIFO, so a plain blocking
                                                            // open for writing would hang the test instead of
                                                            // failing it. FolderPicture does not open it either,
                                                            // since it reads the bytes of regular files only.
                                                            return d / "p.robot.json";
                                                        },
                                                        "именованный канал", nullptr},
                                           TDestination{
                                               "device_node",
                                               [](const fs::path& d, std::string& skip) {
                                                   // The node of /dev/null, which a save must never
                                                   // replace.
                                                   if (::mknod((d / "null").c_str(), S_IFCHR | 0666,
                                                               makedev(1, 3)) != 0)
                                                       skip = "making a device node needs root";
                                                   return d / "null";
                                               },
                                               "устройство", nullptr},
                                           TDestination{"socket",
                                                        [](const fs::path& d, std::string& skip) {
                                                            // The socket is needed only to make its name in the
                                                            // folder: bind creates the entry, and closing the
                                                            // descriptor does not remove it.
                                                            const int s =
                                                                ::socket(AF_UNIX, SOCK_STREAM, 0);
                                                            sockaddr_un a{};
                                                            a.sun_family = AF_UNIX;
                                                            const std::string name =
                                                                (d / "s").string();
                                                            // The path needs room for its closing zero, hence >=
                                                            // and not >. With Linux's 108-byte sun_path, 107
                                                            // characters still fit and 108 do not. The struct
                                                            // was zeroed above, so the copied name is already
                                                            // terminated.
                                                            if (name.size() >= sizeof a.sun_path)
                                                                skip = "the temporary folder's "
                                                                       "path is too "
                                                                       "long for a socket";
                                                            else
                                                                name.copy(a.sun_path, name.size());
                                                            if (skip.empty() &&
                                                                ::bind(
                                                                    s,
                                                                    reinterpret_cast<sockaddr*>(&a),
                                                                    sizeof a) != 0)
                                                                skip = "cannot make a socket here";
                                                            ::close(s);
                                                            return d / "s";
                                                        },
                                                        "сокет", nullptr},
                                           TDestination{"folder",
                                                        [](const fs::path& d, std::string&) {
                                                            fs::create_directory(d /
                                                                                 "f.robot.json");
                                                            return d / "f.robot.json";
                                                        },
                                                        "это папка", nullptr},
                                           TDestination{"link_loop",
                                                        [](const fs::path& d, std::string&) {
                                                            // The links point at each other, so following either
                                                            // never reaches a file and the system gives up with
                                                            // an error. FolderPicture can still describe them,
                                                            // because it uses lstat and read_symlink.
                                                            fs::create_symlink("b", d / "a");
                                                            fs::create_symlink("a", d / "b");
                                                            return d / "a";
                                                        },
                                                        "символических ссылок", nullptr},
                                           TDestination{"missing_folder",
                                                        [](const fs::path& d, std::string&) {
                                                            // The folder "no" is never made. The picture is
                                                            // empty before the save and has to be empty after
                                                            // it, so creating the missing folder on the way
                                                            // would fail the test.
                                                            return d / "no" / "t.robot.json";
                                                        },
                                                        "нет такого файла или папки", nullptr},
                                           TDestination{"read_only_folder",
                                                        [](const fs::path& d, std::string& skip) {
                                                            // The file has to be made while the folder can still
                                                            // be written to, before the chmod to 0555. The
                                                            // scratch folder's destructor gives the owner the
                                                            // rights back so that it can be removed.
                                                            Old(d, "t.robot.json");
                                                            if (RunningAsRoot())
                                                                skip = "root writes into a folder "
                                                                       "without write permission";
                                                            ::chmod(d.c_str(), 0555);
                                                            return d / "t.robot.json";
                                                        },
                                                        "нет прав доступа", nullptr}),
                         [](const auto& info) { return std::string(info.param.What); });

// The cases on a small file system of their own: full, and mounted read-only.
class SaveToSmallDisk : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests may take the disk as
    // mounted.
    void SetUp() override {
        // The root check comes first, so without root neither the folder nor the mount is
        // attempted.
        if (!RunningAsRoot() || !Disk.Mount(Scratch.Path / "disk", 32 * 1024, false))
            GTEST_SKIP() << "mounting a small tmpfs needs root (not root, or not allowed here)";
    }
    TScratchFolder Scratch{"robot-disk"};
    // Must stay declared after Scratch: members are destroyed in reverse order, so the disk is
    // unmounted before the folder that holds it is removed.
    TSmallDisk Disk;
};

// With no space left, the save must fail with that reason and keep the old file; even an empty
// temporary file would change the picture.
TEST_F(SaveToSmallDisk, FullDiskKeepsTheOldFileAndLeavesNothing) {
    const fs::path dir = Scratch.Path / "disk";
    // The old file is written before the disk is filled, or there would be no room for its bytes.
    const fs::path file = Old(dir, "t.robot.json");
    // Fill tries at most 65536 blocks of 512 bytes, 32 MiB in all, and stops at the first failed
    // write, which a 32 KiB disk brings about early. Its filler file is then part of the picture
    // taken next.
    Disk.Fill();
    const auto before = FolderPicture(dir);
    const std::string message = Message([&] { SaveTaskFile(file, NewTask()); });
    EXPECT_THAT(message, HasSubstr("«" + PathToUtf8(file) + "»: на диске нет места"));
    EXPECT_EQ(FolderPicture(dir), before);
}

// Nothing can be placed on a disk mounted read-only, so the target is a new name and only the
// reason is checked. The disk is declared after the scratch folder so that it is unmounted first.
TEST(SaveToReadOnlyDisk, IsRefusedWithItsReason) {
    TScratchFolder scratch("robot-ro");
    TSmallDisk disk;
    if (!RunningAsRoot() || !disk.Mount(scratch.Path / "ro", 16 * 1024, true))
        GTEST_SKIP() << "mounting a read-only tmpfs needs root (not root, or not allowed here)";
    const std::string message =
        Message([&] { SaveTaskFile(scratch.Path / "ro" / "t.robot.json", NewTask()); });
    EXPECT_THAT(message, HasSubstr("файловая система только для чтения"));
}

// Makes the write itself fail part of the way, which needs no root, and checks that the old file
// is kept and the started one is gone.
TEST(SaveUnderAFileSizeLimit, FailsWithoutATemporaryFileLeft) {
    TScratchFolder scratch("robot-limit");
    const fs::path file = Old(scratch.Path, "t.robot.json");
    const auto before = FolderPicture(scratch.Path);
    // The programs ignore SIGXFSZ so that a write past the limit fails instead of killing them.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again afterwards.
    rlimit small = old;
    // The 10 old bytes lie well under this limit, while the text of the new task has to exceed it
    // for the case to work.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string message = Message([&] { SaveTaskFile(file, NewTask()); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit is lifted before the signal's old handling returns, since a write past it would
    // otherwise kill the process. Both are process-wide, so they are put back before the checks,
    // which may print to a file.
    std::signal(SIGXFSZ, previous);
    EXPECT_THAT(message, HasSubstr("превышен предел размера файла"));
    EXPECT_EQ(FolderPicture(scratch.Path), before);
}

// ---------------------------------------------------------------------------------------------
// Reading

struct TSource {
    const char* What;
    // Works like TDestination's Make, but the path returned may lie outside Dir, as in the device
    // case.
    std::function<fs::path(const fs::path& Dir, std::string& Skip)> Make;
    std::string Message; // part of the message; empty when the file reads
};

void PrintTo(const TSource& c, std::ostream* os) {
    *os << c.What;
}

class ReadFrom : public ::testing::TestWithParam<TSource> {};

// Runs one row of the reading table. Both outcomes end with the same comparison of pictures,
// because reading must not change the folder even when it succeeds.
TEST_P(ReadFrom, RefusesAtOnceWithItsReason) {
    const TSource& c = GetParam();
    TScratchFolder scratch("robot-read");
    std::string skip;
    const fs::path source = c.Make(scratch.Path, skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    const auto before = FolderPicture(scratch.Path);
    const std::string message = Message([&] { ReadTaskFile(source); });
    if (!c.Message.empty()) {
        EXPECT_THAT(message, HasSubstr("«" + PathToUtf8(source) + "»"));
        EXPECT_THAT(message, HasSubstr(c.Message));
    } else {
        EXPECT_EQ(message, "");
    }
    EXPECT_EQ(FolderPicture(scratch.Path), before);
}

// Has to stay above LastLine and the table: constants of one file are initialised in the order
// they are written, and both are computed from this text.
const std::string Good = WriteTask(DefaultTask(6, 6));
// The line of a key added after the last line but one of Good (", " on a line of its own).
const std::string LastLine = std::to_string(std::count(Good.begin(), Good.end(), '\n') + 1);

// An empty Message marks the row that has to read without an error; the other rows name a part of
// the refusal. The order of rows does not matter, as each gets a scratch folder of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadFrom,
    ::testing::Values(
        // A FIFO without a writer would block a plain open for good.
        TSource{"fifo",
                [](const fs::path& d, std::string&) {
                    ::mkfifo((d / "p.robot.json").c_str(), 0644);
                    return d / "p.robot.json";
                },
                "именованный канал"},
        TSource{"device", [](const fs::path&, std::string&) { return fs::path("/dev/null"); },
                "устройство"},
        TSource{"folder", [](const fs::path& d, std::string&) { return d; }, "это папка"},
        TSource{"link_to_a_task",
                [](const fs::path& d, std::string&) {
                    Spit(d / "t.robot.json", Good);
                    // The link holds a relative name, so reading must go through the folder of the
                    // link and not the current directory.
                    fs::create_symlink("t.robot.json", d / "l.robot.json");
                    return d / "l.robot.json";
                },
                ""},
        TSource{"dangling_link",
                [](const fs::path& d, std::string&) {
                    fs::create_symlink("gone", d / "l.robot.json");
                    return d / "l.robot.json";
                },
                "нет такого файла или папки"},
        TSource{"no_read_permission",
                [](const fs::path& d, std::string& skip) {
                    // Root is not held back by permission bits, so the read would succeed and the
                    // expected refusal could not appear.
                    if (RunningAsRoot())
                        skip = "root reads a file without read permission";
                    // Written first and closed to reading afterwards. The file can still be
                    // removed at the end, because that needs rights on the folder and not on the
                    // file.
                    Spit(d / "t.robot.json", Good);
                    ::chmod((d / "t.robot.json").c_str(), 0);
                    return d / "t.robot.json";
                },
                "нет прав доступа"},
        // 50,000 levels in a key this version does not know once crashed the writer.
        TSource{"deep_nesting",
                [](const fs::path& d, std::string&) {
                    Spit(d / "t.robot.json", Good.substr(0, Good.size() - 2) +
                                                 ",\n  \"x\": " + std::string(50000, '[') +
                                                 std::string(50000, ']') + "\n}\n");
                    return d / "t.robot.json";
                },
                "в ключе \"x\" больше 256 уровней скобок (строка " + LastLine + ")"}),
    [](const auto& info) { return std::string(info.param.What); });

// ---------------------------------------------------------------------------------------------
// Files the user may not write

// Runs F as user nobody in a child process (when run as root) or as this ordinary user, and
// returns what it returned; Skip says why it cannot.
std::string AsOrdinaryUser(const std::function<std::string()>& f) {
    // An ordinary user needs no child process: F runs right here, and its side effects stay
    // visible to the caller.
    if (!RunningAsRoot())
        return f();
    int fds[2];
    if (::pipe(fds) != 0)
        return "(no pipe)";
    // The child works on a copy of the memory, so what F stores in captured variables, or a test
    // expectation failing inside it, would not reach the parent. Only the string returned by F
    // comes back, through the pipe.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group has to change first: after setuid the process is no longer root and may not
        // change its group. Exit code 2 tells the parent that F was not run.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // The child leaves through _exit, so the exit handlers and output buffers copied from the
        // parent are not run or flushed a second time.
        const std::string s = f();
        (void)!::write(fds[1], s.data(), s.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Reading ends when no write end is open any more, which is why the parent has closed its own
    // copy. It comes before waitpid, since a child with more output than the pipe holds would
    // otherwise wait for a reader while the parent waits for it.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The text in parentheses resembles none of the expected messages, so a child that failed or
    // was killed fails the caller's check.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(could not become nobody)";
}

// Each part works in a folder of mode 0777, where a temporary file could be made and renamed over
// the old one. The refusal therefore has to come from the rights on the file itself.
TEST(SaveAsOrdinaryUser, ReadOnlyAndOtherUsersFilesAreRefusedUntouched) {
    TScratchFolder scratch("robot-perm");
    ::chmod(scratch.Path.c_str(), 0777);
    const fs::path own = Old(scratch.Path, "own.robot.json", 0444);
    // Under root the file is handed to the user that AsOrdinaryUser switches to, so in both kinds
    // of run it is the writer's own file with mode 0444.
    if (RunningAsRoot())
        (void)!::chown(own.c_str(), 65534, 65534);
    const auto before = FolderPicture(scratch.Path);
    const std::string saved =
        AsOrdinaryUser([&] { return Message([&] { SaveTaskFile(own, NewTask()); }); });
    EXPECT_THAT(saved, HasSubstr("«" + PathToUtf8(own) + "»: нет прав на запись в этот файл"));
    EXPECT_EQ(FolderPicture(scratch.Path), before);

    // A set whose answers.txt is not the user's to write.
    const fs::path set = scratch.Path / "set";
    fs::create_directory(set);
    ::chmod(set.c_str(), 0777);
    Old(set, "answers.txt", 0444);
    if (RunningAsRoot())
        (void)!::chown((set / "answers.txt").c_str(), 65534, 65534);
    const auto setBefore = FolderPicture(set);
    // The reason is returned as the function's result because w, filled in a child process, would
    // be lost with it.
    const std::string why = AsOrdinaryUser([&] {
        std::string w;
        return WriteFileSet(set, {{"answers.txt", "1 2\n"}}, w) ? std::string("(written)") : w;
    });
    // Compares the whole text: a set names the file inside it by its bare name, where SaveTaskFile
    // gives the full path.
    EXPECT_EQ(why, "«answers.txt»: нет прав на запись в этот файл");
    EXPECT_EQ(FolderPicture(set), setBefore);

    // Skips only the rest: the two parts above have run by now, and a failure in them still
    // counts.
    if (!RunningAsRoot())
        GTEST_SKIP() << "another user's file needs root to make (the user's own read-only file "
                        "was checked)";
    // Root's 0644 file in a folder everyone may write: the rename would replace it.
    const fs::path roots = Old(scratch.Path, "root.robot.json", 0644);
    // Taken again because the folder now also holds the set and root's file.
    const auto rootBefore = FolderPicture(scratch.Path);
    EXPECT_THAT(AsOrdinaryUser([&] { return Message([&] { SaveTaskFile(roots, NewTask()); }); }),
                HasSubstr("нет прав на запись в этот файл"));
    EXPECT_EQ(FolderPicture(scratch.Path), rootBefore);
}

// The system would let root write to a 0444 file, so the first refusal is a rule of the program.
// With the policy's first member set to true the same save goes through, and the owner, group and
// read-only mode must survive it.
TEST(SaveAsRoot, ReadOnlyFileOnlyWithForceAndAnotherOwnersFileKeepsItsOwner) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "the rules of root need root";
    TScratchFolder scratch("robot-root");
    const fs::path p = Old(scratch.Path, "t.robot.json", 0444);
    (void)!::chown(p.c_str(), 4321, 4322);
    // Taken after chown, so the owner is part of what the refused save has to keep.
    const auto before = FolderPicture(scratch.Path);
    EXPECT_THAT(Message([&] { SaveTaskFile(p, NewTask()); }),
                HasSubstr("«" + PathToUtf8(p) +
                          "»: файл только для чтения (заменить его можно с --force)"));
    EXPECT_EQ(FolderPicture(scratch.Path), before);
    // The policy stays in force for later calls, so it is set for one save and returned to its
    // default before the checks.
    SetWritePolicy({true, {}});
    EXPECT_EQ(Message([&] { SaveTaskFile(p, NewTask()); }), "");
    SetWritePolicy({});
    ExpectWritten(scratch.Path, p, 1);
    const struct stat st = Stat(p);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// ---------------------------------------------------------------------------------------------
// Sets swapped into an existing folder

// Every move of a swap file by file fails in turn: each time the old files are back, byte for
// byte and inode for inode, and nothing of the new set or the temporaries is left.
TEST(FileSetSwap, FailedMoveAtEachStepPutsTheOldFilesBack) {
    // Two of the three names exist in the folder beforehand and variant-2 does not, which gives
    // two files to put aside and three to bring in, five moves in all.
    const std::vector<std::pair<std::string, std::string>> set = {{"variant-1.robot.json", "new 1"},
                                                                  {"variant-2.robot.json", "new 2"},
                                                                  {"answers.txt", "new answers"}};
    for (int k = 1; k <= 5; ++k) { // two files aside, three in
        SCOPED_TRACE(k);
        TScratchFolder scratch("robot-swap");
        Spit(scratch.Path / "variant-1.robot.json", "old 1");
        Spit(scratch.Path / "answers.txt", "old answers");
        // Not part of the set, so no step of the swap or of its undoing may touch it.
        Spit(scratch.Path / "notes.txt", "the teacher's");
        const auto before = FolderPicture(scratch.Path);
        // Makes move number k fail. The seam is cleared right after the call, before the checks,
        // so it cannot affect a later write.
        SetFileSetSeamForTests(k, true);
        std::string why;
        const bool written = WriteFileSet(scratch.Path, set, why);
        SetFileSetSeamForTests(0, false);
        EXPECT_FALSE(written);
        EXPECT_EQ(why, "ошибка ввода-вывода");
        // The picture includes inodes, so the old files must have been moved back; copies with the
        // same bytes would not pass.
        EXPECT_EQ(FolderPicture(scratch.Path), before);
    }
}

// With and without the exchange in one step: the new set in place, the other files (and a
// folder, which rules the exchange out) kept, no temporary left beside or inside.
TEST(FileSetSwap, ReplacesTheSetAndKeepsEverythingElse) {
    for (const bool withFolder : {false, true}) {
        SCOPED_TRACE(withFolder);
        TScratchFolder scratch("robot-swap");
        const fs::path dir = scratch.Path / "d";
        // The mode set next, 0750, is not what a new folder gets under the usual umask, so a
        // folder swapped in has to take it over on purpose.
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0750);
        Spit(dir / "answers.txt", "old answers");
        Spit(dir / "notes.txt", "the teacher's");
        fs::create_symlink("notes.txt", dir / "link");
        if (withFolder)
            fs::create_directory(dir / "sub");
        std::string why;
        // Appending an empty name gives a path that ends in a slash, so the swap has to cope with
        // a folder that has no last name. A failure stops the test here, as the checks below would
        // mean nothing.
        ASSERT_TRUE(WriteFileSet(dir / "", {{"answers.txt", "new"}, {"v.robot.json", "v"}}, why))
            << why;
        EXPECT_EQ(Slurp(dir / "answers.txt"), "new");
        EXPECT_EQ(Slurp(dir / "v.robot.json"), "v");
        EXPECT_EQ(Slurp(dir / "notes.txt"), "the teacher's");
        EXPECT_EQ(fs::read_symlink(dir / "link"), "notes.txt");
        // A count of 2 would mean that a second name for the kept file was left somewhere by the
        // swap.
        EXPECT_EQ(fs::hard_link_count(dir / "notes.txt"), 1u);
        EXPECT_EQ(Stat(dir).st_mode & 07777, 0750u);
        // Four entries are answers.txt, v.robot.json, notes.txt and link; the folder sub makes the
        // fifth.
        EXPECT_EQ(FolderPicture(dir).size(), withFolder ? 5u : 4u);
        // Looks at the folder around d, where d itself must be the one entry.
        EXPECT_EQ(FolderPicture(scratch.Path).size(), 1u) << "a temporary folder was left";
    }
}

// Temporaries that a killed run left (its process is gone) are removed by the next write to
// the same place and told; those of a running process and look-alike names stay.
TEST(StaleTemporaries, RemovedByTheNextWriteAndTold) {
    TScratchFolder scratch("robot-stale");
    const fs::path t = scratch.Path / "t.robot.json";
    // The number after ".~" is a process id. This one lies far above the highest that Linux hands
    // out, so its process cannot be running.
    Spit(scratch.Path / "t.robot.json.~2147483646-5.tmp", "dead"); // no such process
    // A name without the dash and second number also counts as a leftover and is expected to be
    // removed.
    Spit(scratch.Path / "t.robot.json.~123.tmp", "older version");
    // The parent of the test process serves as a writer that is still running, so its temporary
    // has to stay.
    const std::string alive = "t.robot.json.~" + std::to_string(::getppid()) + "-7.tmp";
    Spit(scratch.Path / alive, "running");
    // No number follows the tilde, so the name only looks like a temporary and is kept.
    Spit(scratch.Path / "t.robot.json.~x.tmp", "not ours");
    std::vector<std::string> told;
    SetWritePolicy({false, [&told](const std::string& s) { told.push_back(s); }});
    SaveTaskFile(t, NewTask());
    // The policy holds a function that refers to told, so it has to be dropped before told goes
    // out of scope.
    SetWritePolicy({});
    // The order in which a folder lists its files is not fixed. Sorted, the name with 123 comes
    // before the one with 2147483646.
    std::sort(told.begin(), told.end());
    const std::string dir = PathToUtf8(scratch.Path);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "удалён временный файл «" + dir +
                            "/t.robot.json.~123.tmp», оставшийся от прерванной записи",
                        "удалён временный файл «" + dir +
                            "/t.robot.json.~2147483646-5.tmp», оставшийся от прерванной записи"}));
    EXPECT_EQ(FolderPicture(scratch.Path).size(), 3u); // the file, the running one, not ours

    // A swap killed half-way: the old files it had put aside go back.
    const fs::path set = scratch.Path / "set";
    // The .old folder holds the files put aside and the .tmp folder the new ones not yet moved in;
    // v.robot.json below stands for a new file that had already arrived.
    fs::create_directories(set / ".variants.~2147483646-1.old");
    fs::create_directories(set / ".variants.~2147483646-2.tmp");
    Spit(set / ".variants.~2147483646-1.old" / "answers.txt", "old answers");
    Spit(set / ".variants.~2147483646-2.tmp" / "answers.txt", "new answers");
    Spit(set / "v.robot.json", "new v");
    RemoveStaleSetTemporaries(set);
    // The copy from .old wins over the one in .tmp, which is thrown away.
    EXPECT_EQ(Slurp(set / "answers.txt"), "old answers");
    // What remains is answers.txt and v.robot.json: both temporary folders are gone, and the new
    // file that had already arrived is kept.
    EXPECT_EQ(FolderPicture(set).size(), 2u);
}

#endif

} // namespace
} // namespace robot::test
