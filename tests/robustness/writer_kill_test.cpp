// Every writer of the program under the ways a write goes wrong: the process killed at any point,
// a full disk, a read-only directory, a read-only file. Each row of the writers' table runs in a
// child process; afterwards every file is either its whole old self or its whole new self, and
// nothing is left that a later run would take for a game, a backup or the settings file.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "robustness/writers.h"

namespace zrk::testing {
namespace {

namespace fs = std::filesystem;

std::string shown(const std::string* bytes) {
    if (!bytes) return "(absent)";
    return bytes->size() > 60
               ? bytes->substr(0, 60) + "... (" + std::to_string(bytes->size()) + " bytes)"
               : *bytes;
}

const std::string* find(const DirectoryState& state, const std::string& path) {
    const auto it = state.find(path);
    return it == state.end() ? nullptr : &it->second;
}

bool same(const std::string* a, const std::string* b) {
    return a == b || (a && b && *a == *b);
}

// Whether a file holds the new bytes the writer gives it: those of the undisturbed run, or, for a
// writer whose bytes differ from run to run, a whole new file of its own.
bool isNew(const Writer& writer, const std::string& path, const std::string* is,
           const std::string* will) {
    if (same(is, will)) return true;
    return writer.wholeNew && is && will && writer.wholeNew(path, *is);
}

bool sameFiles(const Writer& writer, const DirectoryState& now, const DirectoryState& after) {
    if (now.size() != after.size()) return false;
    for (const auto& [path, bytes] : now)
        if (!after.contains(path) || !isNew(writer, path, &bytes, find(after, path))) return false;
    return true;
}

// After an interrupted write: every file holds its old or its new bytes (absent counting as
// bytes), backups change before the files they keep, and any other file left over is one no
// later run takes for a file of its own.
void expectOldOrNew(const DirectoryState& now, const DirectoryState& before,
                    const DirectoryState& after, const Writer& writer, const std::string& when) {
    std::set<std::string> paths;
    for (const auto* state : {&now, &before, &after})
        for (const auto& [path, bytes] : *state) paths.insert(path);
    for (const std::string& path : paths) {
        const std::string *is = find(now, path), *was = find(before, path),
                          *will = find(after, path);
        if (!was && !will) {
            EXPECT_FALSE(looksLikeProgramFile(path)) << when << ": left over " << path;
            continue;
        }
        EXPECT_TRUE(same(is, was) || isNew(writer, path, is, will))
            << when << ": " << path << " is " << shown(is) << "\nold: " << shown(was)
            << "\nnew: " << shown(will);
    }
    for (const auto& [changed, kept] : writer.ordered) {
        const bool changedIsNew =
            isNew(writer, changed, find(now, changed), find(after, changed)) &&
            !same(find(before, changed), find(after, changed));
        if (changedIsNew) {
            EXPECT_TRUE(isNew(writer, kept, find(now, kept), find(after, kept)))
                << when << ": " << changed << " replaced before " << kept << " was made";
        }
    }
}

// Every row's directory lies below one that the unprivileged user may enter, and belongs to the
// user the write runs as.
class WriterTable : public ::testing::TestWithParam<Writer> {
protected:
    static fs::path base() {
        static const fs::path path = [] {
            fs::path p = fs::temp_directory_path() / ("zrk-robust-" + std::to_string(::getpid()));
            fs::create_directories(p);
            fs::permissions(p,
                            fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
            return p;
        }();
        return path;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(base(), ignored);
    }

    fs::path dir = base() / GetParam().name;

    // Runs one of the table's checks. A row known to fail it until a fault is mended is skipped
    // while it fails, naming the fault, and fails once it passes, so that its note goes.
    template <typename Check> void check(Check body) {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string* fault = nullptr;
        for (const auto& [name, text] : GetParam().knownFaults)
            if (test.starts_with(name + "/")) fault = &text;
        if (!fault) {
            body();
            return;
        }
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            body();
        }
        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult(i).failed())
                GTEST_SKIP() << "known fault, to be mended: " << *fault << "\n("
                             << results.GetTestPartResult(i).message() << ")";
        ADD_FAILURE() << "the known fault is mended: drop its note from the row";
    }

    // The row's files, there before the write, readable by anybody.
    DirectoryState prepare() {
        std::error_code ignored;
        if (fs::exists(dir)) fs::permissions(dir, fs::perms::all, ignored);
        fs::remove_all(dir);
        fs::create_directories(dir);
        GetParam().prepare(dir);
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            fs::permissions(entry.path(), entry.is_directory()
                                              ? fs::perms::owner_all | fs::perms::group_read |
                                                    fs::perms::group_exec | fs::perms::others_read |
                                                    fs::perms::others_exec
                                              : fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        // Root ignores permission bits, so the unprivileged user owns the files instead.
        if (::geteuid() == 0) {
            const unsigned nobody = unprivilegedUserId();
            EXPECT_EQ(::lchown(dir.c_str(), nobody, nobody), 0);
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                EXPECT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0);
        }
        return stateOf(dir);
    }

    // The files after the write has run to its end undisturbed.
    DirectoryState written() {
        prepare();
        const ChildOutcome outcome = runInChild(GetParam().write, {.directory = dir.string()});
        EXPECT_TRUE(outcome.finished) << outcome.failure;
        EXPECT_TRUE(outcome.result.ok) << outcome.result.messages;
        return stateOf(dir);
    }

    // A write that fails: it says so, and every file is as it was.
    void expectRefused(const ChildOutcome& outcome, const DirectoryState& before) {
        ASSERT_TRUE(outcome.finished) << outcome.failure;
        EXPECT_FALSE(outcome.result.ok);
        EXPECT_FALSE(outcome.result.messages.empty()) << "a failure nobody is told of";
        const DirectoryState now = stateOf(dir);
        EXPECT_EQ(now.size(), before.size());
        for (const auto& [path, bytes] : now)
            EXPECT_TRUE(same(find(before, path), &bytes)) << path << " is " << shown(&bytes);
    }
};

TEST_P(WriterTable, KilledAtAnyPointLeavesEachFileOldOrNew) {
    check([&] {
        const DirectoryState after = written();
        const DirectoryState before = prepare();
        ASSERT_TRUE(after != before) << "the write changes nothing";
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 500) << "the write never ends";
            prepare();
            const ChildOutcome outcome =
                runInChild(GetParam().write, {.directory = dir.string(), .killBefore = k});
            ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
            const DirectoryState now = stateOf(dir);
            expectOldOrNew(now, before, after, GetParam(),
                           "killed before file change " + std::to_string(k));
            if (outcome.finished) {
                EXPECT_TRUE(sameFiles(GetParam(), now, after))
                    << "not the files of an undisturbed run";
                RecordProperty("killPoints", k);
                break;
            }
        }
    });
}

TEST_P(WriterTable, FullDiskLeavesTheOldFiles) {
    check([&] {
        const DirectoryState before = prepare();
        expectRefused(
            runInChild(GetParam().write, {.directory = dir.string(), .fileSizeLimit = 16}), before);
    });
}

TEST_P(WriterTable, ReadOnlyDirectoryLeavesTheOldFiles) {
    check([&] {
        const DirectoryState before = prepare();
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
        const ChildOutcome outcome =
            runInChild(GetParam().write, {.directory = dir.string(), .unprivileged = true});
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
        expectRefused(outcome, before);
    });
}

TEST_P(WriterTable, ReadOnlyFilesStayWhole) {
    check([&] {
        const DirectoryState after = written();
        const DirectoryState before = prepare();
        // The files the write would replace are made read-only; their directory stays writable.
        int protectedFiles = 0;
        for (const auto& [path, bytes] : before)
            if (!same(&bytes, find(after, path))) {
                fs::permissions(dir / path, fs::perms::owner_write, fs::perm_options::remove);
                ++protectedFiles;
            }
        if (protectedFiles == 0) GTEST_SKIP() << "the write replaces no file";
        expectRefused(
            runInChild(GetParam().write, {.directory = dir.string(), .unprivileged = true}),
            before);
    });
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterTable, ::testing::ValuesIn(writers()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zrk::testing
