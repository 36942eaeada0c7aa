// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The score table's files on Windows, in the program itself: the player's
// table under %APPDATA% when the program's folder is the administrator's,
// wide names, a read-only table, the lock, data files that are not files.
// (Links planted beside the table: packaging/windows/check-windows, which
// can plant them where Wine's programs cannot.)
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/data_file.h"
#include "platform/file_layer.h"
#include "platform/headless/headless.h"
#include "scores/score_keeping.h"

namespace {

namespace fs = std::filesystem;

// A path built from plain char is read in the process's ANSI code page on Windows; char8_t makes
// the bytes count as UTF-8, so the Japanese names arrive whole.
fs::path utf8_path(const char* s) { return fs::path(reinterpret_cast<const char8_t*>(s)); }

std::string utf8_of(const fs::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Binary mode keeps the \r\n that the tests compare. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next step reads it. Old contents are replaced.
void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Ten rows of 7 bytes, \r\n included. The tests cut this by whole rows: substr(0, 9 * 7) is 63
// bytes, the nine rows left once one new entry has pushed the last one out.
std::string stock() {
    std::string t;
    for (int i = 0; i < 10; ++i) t += "STK 1\r\n";
    return t;
}

// The shell allocates the path and the caller frees it, also after a failure; CoTaskMemFree
// accepts null. A failed lookup gives an empty string.
std::string known_folder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    SHGetKnownFolderPath(id, 0, nullptr, &path);
    fs::path p = path ? fs::path(path) : fs::path();
    CoTaskMemFree(path);
    return utf8_of(p);
}

// `start` is taken when the fixture is constructed, before SetUp moves the current directory, so
// that TearDown can go back to it.
struct score_files : ::testing::Test {
    fs::path base, program;
    headless::backend hb{headless::options{}};
    fs::path start = fs::current_path();

    void SetUp() override {
        platform::install(&hb);
        // The process id keeps runs side by side apart, and with them the player processes started
        // below, which go through this SetUp too.
        base = fs::temp_directory_path() / utf8_path("marvolan-tests é 日本") / std::to_string(GetCurrentProcessId());
        fs::remove_all(base);
        fs::create_directories(base);
        use_program_folder(base / utf8_path("Marvolé 日本"));
        player("one");
    }
    void TearDown() override {
        // Windows does not remove a directory that is some process's current one, so step out
        // before deleting. `program` is removed by itself because it may lie outside `base`, as in
        // the Program Files test.
        fs::current_path(start);
        std::error_code ec;
        fs::remove_all(program, ec);
        fs::remove_all(base, ec);
        platform::install(nullptr);
    }
    // The current directory moves along because the tests name the table and its lock by bare
    // names such as "scores". A test may call this again to replace the folder SetUp chose.
    void use_program_folder(const fs::path& dir) {
        program = dir;
        fs::create_directories(program);
        write(program / "scores", stock());
        fs::current_path(program);
    }
    // %APPDATA% of a player of that name, whose user folder has wide characters.
    fs::path player(const std::string& name) {
        fs::path appdata = base / utf8_path("Users") / utf8_path(("日本 " + name).c_str()) / "AppData" / "Roaming";
        // Only Roaming is made, not the Marvolan folder in the returned path, so a test can tell
        // whether a save created it.
        fs::create_directories(appdata);
        SetEnvironmentVariableW(L"APPDATA", appdata.c_str());
        return appdata / "Marvolan" / "scores";
    }
    // Directory iteration has no promised order; sorting lets the result be compared with a fixed
    // list.
    std::vector<std::string> names_in(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(utf8_of(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(score_files, in_program_files_each_player_keeps_a_table_of_their_own_in_appdata) {
    // Creating this folder needs the rights for it: without them create_directories throws and the
    // test fails here.
    use_program_folder(fs::path(utf8_path(known_folder(FOLDERID_ProgramFiles).c_str())) /
                       ("Marvolan test " + std::to_string(GetCurrentProcessId())));
    const fs::path first = player("one");
    record_score("AAA", 50);
    const fs::path second = player("two");
    record_score("BBB", 40);

    EXPECT_EQ(slurp(first), "AAA 50\r\n" + stock().substr(0, 9 * 7));
    EXPECT_EQ(slurp(second), "BBB 40\r\n" + stock().substr(0, 9 * 7));
    // Compared as text, so the separators count: native ones in the folder, then a forward slash
    // before the name.
    EXPECT_EQ(find_score_place().file, utf8_of(second.parent_path()) + "/scores");
    // The program's folder is as the installer left it.
    EXPECT_EQ(slurp(program / "scores"), stock());
    EXPECT_EQ(names_in(program), std::vector<std::string>{"scores"});
}

TEST_F(score_files, a_writable_program_folder_with_a_wide_name_keeps_the_table_beside_the_program) {
    const fs::path mine = player("one");
    record_score("AAA", 50);
    record_score("BBB", 60);
    // 60 goes above 50 although it was saved later, and two of the ten stock rows drop off,
    // leaving 8 * 7 bytes of them.
    EXPECT_EQ(slurp(program / "scores"), "BBB 60\r\nAAA 50\r\n" + stock().substr(0, 8 * 7));
    EXPECT_EQ(names_in(program), (std::vector<std::string>{"scores", "scores.lock"}));
    EXPECT_FALSE(fs::exists(mine.parent_path()));
}

TEST_F(score_files, the_lock_is_one_holders_at_a_time) {
    // Two locks in one process must exclude each other just as two processes would. `b` is opened
    // before `a` lets go, and can still take the lock once `a` is closed.
    file_layer::lock a, b;
    ASSERT_EQ(file_layer::open_lock("scores.lock", "scores", a), 0);
    ASSERT_EQ(file_layer::open_lock("scores.lock", "scores", b), 0);
    EXPECT_EQ(file_layer::take_lock(a, 0), 0);
    EXPECT_EQ(file_layer::take_lock(b, 20), file_layer::lock_held);
    file_layer::close_lock(a);
    EXPECT_EQ(file_layer::take_lock(b, 0), 0);
    file_layer::close_lock(b);
    // What is not a regular file is no lock.
    fs::create_directory(program / "dir.lock");
    EXPECT_EQ(file_layer::open_lock("dir.lock", "scores", a), file_layer::not_regular);
}

TEST_F(score_files, a_replaced_table_leaves_nothing_beside_it) {
    // The listing at the end covers both this planted file and whatever replace_file itself puts
    // beside the table while it works.
    write(program / "scores.new.1.2.abc", "left over");
    file_layer::remove_leftovers("scores");
    std::string where;
    EXPECT_EQ(file_layer::replace_file("scores", "KTX 1\r\n", where), 0);
    EXPECT_EQ(slurp(program / "scores"), "KTX 1\r\n");
    EXPECT_EQ(names_in(program), std::vector<std::string>{"scores"});
}

TEST_F(score_files, data_files_that_are_not_regular_files_read_as_missing) {
    fs::create_directory(program / "help.txt");
    write(program / utf8_path("日本.txt"), "x");
    struct {
        const char* name;
        // 0 means the file must open, a positive value is the errno expected with the failure, and
        // -1 asks for a failure with whatever errno.
        int error;
        // The console: not a file on Windows, not there at all under Wine.
    } cases[] = {{"help.txt", EISDIR}, {"nothing", ENOENT}, {"CON", -1}, {"日本.txt", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a value left by the case before cannot pass for this one's.
        errno = 0;
        std::FILE* f = dos::open_data_file(c.name);
        EXPECT_EQ(f != nullptr, c.error == 0);
        if (f) std::fclose(f);
        else if (c.error > 0) {
            EXPECT_EQ(errno, c.error);
        }
    }
}

std::string pending_of(const fs::path& program) {
    return slurp(program / ("scores.pending." + file_layer::player_id()));
}

// A read-only table is never opened to write: the entry is shown for the run
// and kept for later beside it, and the first save that can write the table
// merges it, once.
TEST_F(score_files, a_read_only_table_is_left_as_it_is_and_the_entry_kept_for_later) {
    SetFileAttributesW((program / "scores").c_str(), FILE_ATTRIBUTE_READONLY);
    record_score("AAA", 50);
    // Writable again before the second record_score below, which has to merge the kept entry into
    // the table.
    SetFileAttributesW((program / "scores").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(slurp(program / "scores"), stock());
    EXPECT_EQ(pending_of(program), "AAA 50\r\n");
    score_record shown[num_scores];
    ASSERT_EQ(shown_score_records(shown, num_scores), num_scores);
    EXPECT_STREQ(shown[0].initials, "AAA");
    EXPECT_EQ(shown[0].score, 50);
    record_score("BBB", 40);
    EXPECT_EQ(slurp(program / "scores"), "AAA 50\r\nBBB 40\r\n" + stock().substr(0, 8 * 7));
    // The pending file is gone after the merge; were it still there, a later save could enter AAA
    // again.
    EXPECT_EQ(names_in(program), (std::vector<std::string>{"scores", "scores.lock"}));
}

// Another program holding the table open: sharing, the save goes through;
// not sharing, the save waits its while and the entry is kept for later.
TEST_F(score_files, a_table_held_open_by_another_program_is_waited_for_then_kept_for_later) {
    // FILE_SHARE_DELETE matters here: without it Windows refuses to replace or rename over a file
    // that is held open.
    HANDLE sharing = CreateFileW((program / "scores").c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(sharing, INVALID_HANDLE_VALUE);
    record_score("AAA", 50);
    CloseHandle(sharing);
    EXPECT_EQ(slurp(program / "scores"), "AAA 50\r\n" + stock().substr(0, 9 * 7));

    // A share mode of 0 makes other opens of the table fail until this handle is closed, which
    // happens only after record_score has returned.
    HANDLE alone = CreateFileW((program / "scores").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    ASSERT_NE(alone, INVALID_HANDLE_VALUE);
    record_score("BBB", 40);
    CloseHandle(alone);
    EXPECT_EQ(slurp(program / "scores"), "AAA 50\r\n" + stock().substr(0, 9 * 7));
    EXPECT_EQ(pending_of(program), "BBB 40\r\n");
    record_score("CCC", 30);
    EXPECT_EQ(slurp(program / "scores"), "AAA 50\r\nBBB 40\r\nCCC 30\r\n" + stock().substr(0, 7 * 7));
    EXPECT_EQ(names_in(program), (std::vector<std::string>{"scores", "scores.lock"}));
}

// One of the players below, in a process of its own: each round it waits
// for its "go", saves a score that beats every earlier round's, and says "done".
TEST_F(score_files, DISABLED_player) {
    wchar_t buffer[1024];
    auto env = [&](const wchar_t* name) {
        DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
        // The call returns 0 for a missing variable and the size needed for one that does not fit;
        // both become an empty string. stoi throws on that, so this test fails at once when run
        // without its variables.
        return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
    };
    const int k = std::stoi(env(L"MARVOLAN_PLAYER")), copies = std::stoi(env(L"MARVOLAN_COPIES")),
              rounds = std::stoi(env(L"MARVOLAN_ROUNDS"));
    // SetUp gave this process a folder of its own; the shared table is the parent's. `program`
    // still names the own folder, so TearDown here leaves the shared one alone.
    fs::current_path(fs::path(env(L"MARVOLAN_TABLE_DIR")));
    HANDLE go = OpenSemaphoreW(SYNCHRONIZE, FALSE, (env(L"MARVOLAN_GO") + L"-" + std::to_wstring(k)).c_str());
    HANDLE done = OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, env(L"MARVOLAN_DONE").c_str());
    ASSERT_TRUE(go && done);
    const std::string initials(3, static_cast<char>('A' + k));
    for (int r = 0; r < rounds; ++r) {
        if (WaitForSingleObject(go, 120000) != WAIT_OBJECT_0) break;
        // With 10 copies, player 2 saves 1000 + 2 + 10 * 3 = 1032 in round 3. That round ends at
        // 1039 and the next begins at 1040, so scores do not repeat and a new round outranks the
        // old ones.
        record_score(initials.c_str(), 1000 + k + copies * r);
        // Signalled after record_score returns, so the parent reads the table only when the save
        // is over.
        ReleaseSemaphore(done, 1, nullptr);
    }
    CloseHandle(go);
    CloseHandle(done);
}

// Two and ten copies saving at once, each round released together: the
// table after a round holds every entry of that round.
TEST_F(score_files, players_saving_at_once_lose_no_entry) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The handle must be inheritable for the players to use NUL as their output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    for (auto [copies, rounds] : {std::pair{2, 100}, std::pair{10, 100}}) {
        SCOPED_TRACE(copies);
        // The first pass ends with scores up to 1199, which would keep the second pass's first
        // rounds, from 1000 on, off the table.
        fs::remove(program / "scores");
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(copies);
        const std::wstring go_name = L"marvolan-go-" + tag, done_name = L"marvolan-done-" + tag;
        std::vector<HANDLE> go;
        // One semaphore for each player: with a shared one, a quick player could take two releases
        // in a round and leave another waiting.
        for (int k = 0; k < copies; ++k)
            go.push_back(CreateSemaphoreW(nullptr, 0, 1, (go_name + L"-" + std::to_wstring(k)).c_str()));
        HANDLE done = CreateSemaphoreW(nullptr, 0, copies, done_name.c_str());
        SetEnvironmentVariableW(L"MARVOLAN_COPIES", std::to_wstring(copies).c_str());
        SetEnvironmentVariableW(L"MARVOLAN_ROUNDS", std::to_wstring(rounds).c_str());
        SetEnvironmentVariableW(L"MARVOLAN_TABLE_DIR", program.c_str());
        SetEnvironmentVariableW(L"MARVOLAN_GO", go_name.c_str());
        SetEnvironmentVariableW(L"MARVOLAN_DONE", done_name.c_str());
        std::vector<PROCESS_INFORMATION> players;
        for (int k = 0; k < copies; ++k) {
            // A child gets a copy of the environment as it is when created, so the number is set
            // just before each start.
            SetEnvironmentVariableW(L"MARVOLAN_PLAYER", std::to_wstring(k).c_str());
            // Quoted because the path may hold spaces, and kept in a string of its own because
            // CreateProcessW may write to the command line.
            std::wstring line = L"\"" + std::wstring(self) +
                                L"\" --gtest_filter=score_files.DISABLED_player --gtest_also_run_disabled_tests";
            STARTUPINFOW si{};
            si.cb = sizeof si;
            si.dwFlags = STARTF_USESTDHANDLES;
            si.hStdOutput = si.hStdError = nul;
            PROCESS_INFORMATION pi{};
            ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
            players.push_back(pi);
        }
        int lost = 0;
        for (int r = 0; r < rounds && !HasFailure(); ++r) {
            for (HANDLE g : go) ReleaseSemaphore(g, 1, nullptr);
            // Counts the players finished, in whatever order. Until the next release they all
            // wait, so the table read below is not changing.
            for (int k = 0; k < copies; ++k) ASSERT_EQ(WaitForSingleObject(done, 120000), WAIT_OBJECT_0) << r;
            const std::string table = slurp(program / "scores");
            for (int k = 0; k < copies; ++k)
                lost += table.find(std::string(3, static_cast<char>('A' + k)) + " " +
                                   std::to_string(1000 + k + copies * r) + "\r\n") == std::string::npos;
        }
        EXPECT_EQ(lost, 0);
        for (PROCESS_INFORMATION& pi : players) {
            // Players leave by themselves after their last round. One still waiting after a failed
            // round is ended here, so that it does not hold the folder when TearDown deletes it.
            if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
        for (HANDLE g : go) CloseHandle(g);
        CloseHandle(done);
        // A pending file here would mean that some save gave up waiting for the lock or the table.
        EXPECT_EQ(names_in(program), (std::vector<std::string>{"scores", "scores.lock"}));
    }
    CloseHandle(nul);
}

}  // namespace
