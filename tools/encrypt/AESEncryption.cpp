/*
 * Turns folders of JSON into enciphered .bytes files as coroutines that hand control back to the
 * frame loop between batches. Awake settles the paths and the batch size and must run before
 * Start, which launches EncryptAll. Each run goes through PrepareOutput first, which vets the
 * output folder and then empties it; after that the files are listed, sorted, read, enciphered and
 * written one at a time. Problems go through Fail, which logs them and sets a flag that nothing
 * here clears, so a caller polls finished() and then asks failed().
 */
#include "tools/encrypt/AESEncryption.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/AESEncryptTool.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace encrypt {
namespace fs = std::filesystem;
using engine::Cat;
using engine::Log;

namespace {

// Absolute, links and ".." resolved as far as the path exists, no trailing separator.
fs::path Resolve(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) resolved = fs::absolute(path, ec).lexically_normal();
    // A trailing separator gives the path an empty last component, which would make "/a/b/" differ
    // from "/a/b" in the comparisons below. Dropping it leaves a root path alone.
    if (!resolved.has_filename() && resolved != resolved.root_path()) resolved = resolved.parent_path();
    return resolved;
}

// `inner` is `outer` or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole components, not characters, so "/a/bc" is not within "/a/b". Reaching the end
    // of outer means all its components matched the start of inner. Both paths must already be
    // resolved.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

bool IsFilesystemRoot(const fs::path& p) {
    // The second test also catches a path that has only a root name, such as a bare drive, and an
    // empty path.
    return p == p.root_path() || !p.has_relative_path();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which callers can tell from the nullopt of a file that would not
    // open.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that shows up only then still reaches the
    // returned state. A failed open also ends in false, because the stream stays in its failed
    // state.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::optional<std::string> CheckOutputFolder(const fs::path& source, const fs::path& output,
                                             const fs::path& dataFolder) {
    if (output.empty()) return "no output folder given";
    const fs::path out = Resolve(output);
    const fs::path src = Resolve(source);
    if (IsFilesystemRoot(out)) return "it is a filesystem root";
    // IsWithin is also true for equal paths, so equality is tested first to give the more exact
    // reason.
    if (out == src) return "it is the source folder";
    if (IsWithin(out, src)) return "it lies inside the source folder";
    if (IsWithin(src, out)) return "it contains the source folder";
    // The order of arguments matters: with data folder /d, an output of /d or / is refused, while
    // /d/out is allowed.
    if (!dataFolder.empty() && IsWithin(Resolve(dataFolder), out)) return "it is or contains the data folder";
    std::error_code ec;
    if (fs::exists(output, ec) && !fs::is_directory(output, ec)) return "it is a file, not a folder";
    return std::nullopt;
}

AESEncryption::AESEncryption(std::string jsonPath, std::string dataPath, int onceWriteFileMaxCount,
                             fs::path dataFolder)
    : OnceWriteFileMaxCount(onceWriteFileMaxCount),
      jsonPath_file(std::move(jsonPath)),
      dataPath_file(std::move(dataPath)),
      dataFolder_(std::move(dataFolder)) {}

void AESEncryption::Awake() {
    std::error_code ec;
    if (dataFolder_.empty()) dataFolder_ = fs::current_path(ec);
    // Joining with an absolute right-hand path yields that path alone, so only relative folders
    // end up under dataFolder_.
    jsonPath_file = (dataFolder_ / jsonPath_file).string();
    dataPath_file = (dataFolder_ / dataPath_file).string();
    if (OnceWriteFileMaxCount < 1) {
        Log::Warning(
            Cat("AESEncryption: OnceWriteFileMaxCount ", OnceWriteFileMaxCount, " is below 1; using 1"));
        OnceWriteFileMaxCount = 1;
    }
}

void AESEncryption::Start() {
    StartCoroutine(EncryptAll());
}

void AESEncryption::WriteEncryptFromFile(std::string jsonPath, std::string dataPath) {
    StartCoroutine(WriteEncryptFile(std::move(jsonPath), std::move(dataPath)));
}

void AESEncryption::WriteEncryptFromFolder(std::string jsonPath, std::string dataPath) {
    StartCoroutine(WriteEncryptFolder(std::move(jsonPath), std::move(dataPath)));
}

// Returns false so that a bool function can log, set the flag and leave in one statement.
bool AESEncryption::Fail(const std::string& message) {
    Log::Error(message);
    failed_ = true;
    return false;
}

bool AESEncryption::PrepareOutput(const fs::path& jsonPath, const fs::path& dataPath) {
    std::error_code ec;
    if (!fs::is_directory(jsonPath, ec)) {
        return Fail(Cat("AESEncryption: no such folder ", jsonPath.string()));
    }
    // This check has to come before remove_all, since a wrong output folder would otherwise be
    // wiped, possibly along with the source.
    if (auto why = CheckOutputFolder(jsonPath, dataPath, dataFolder_)) {
        return Fail(Cat("AESEncryption: refusing to delete and rebuild ", dataPath.string(), ": ", *why));
    }
    if (fs::exists(dataPath, ec)) {
        fs::remove_all(dataPath, ec);
        if (ec) return Fail(Cat("AESEncryption: cannot delete ", dataPath.string(), ": ", ec.message()));
    }
    fs::create_directories(dataPath, ec);
    if (ec) return Fail(Cat("AESEncryption: cannot create ", dataPath.string(), ": ", ec.message()));
    return true;
}

// The strings are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first co_await.
engine::Routine AESEncryption::WriteEncryptFile(std::string jsonPath, std::string dataPath) {
    if (!PrepareOutput(jsonPath, dataPath)) co_return;

    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(jsonPath, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= 5 && name.ends_with(".json") && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec) {
        Fail(Cat("AESEncryption: cannot list ", jsonPath, ": ", ec.message()));
        co_return;
    }
    std::sort(files.begin(), files.end());  // a stable order, whatever the file system's

    const auto& tool = core::AESEncrypt::AESEncryptTool::Instance();
    std::vector<std::string> written;
    int count = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        const auto plain = ReadAll(file);
        if (!plain) {
            Fail(Cat("AESEncryption: cannot read ", file.string()));
            co_return;
        }
        std::string why;
        const auto cipher = tool.Encrypt(*plain, &why);
        if (!cipher) {
            Fail(Cat("AESEncryption: cannot encipher ", file.string(), ": ", why));
            co_return;
        }
        // Subfolders are flattened, so only the file name counts: a/x.json and b/x.json both
        // become x.bytes. Files are handled in sorted path order, so the one from b is kept, and
        // both are counted.
        const std::string name = ReplaceAll(file.filename().string(), "json", "bytes");
        if (std::find(written.begin(), written.end(), name) != written.end()) {
            Log::Warning(Cat("AESEncryption: ", file.string(), " replaces an earlier file named ", name));
        }
        written.push_back(name);
        const fs::path target = fs::path(dataPath) / name;
        if (!WriteAll(target, *cipher)) {
            Fail(Cat("AESEncryption: cannot write ", target.string()));
            co_return;
        }
        ++count;
        ++filesWritten_;
        // The test uses the index before it advances, so the first file is already followed by a
        // pause: with a limit of 10, 25 files pause after the 1st, 11th and 21st. The max keeps
        // the divisor above zero, as the field is public and can change after Awake.
        if (i % static_cast<std::size_t>(std::max(OnceWriteFileMaxCount, 1)) == 0) {
            ++pauses_;
            co_await engine::WaitForEndOfFrame{};
        }
    }
    Log::Info(Cat("AESEncryption: files enciphered: ", count));
}

engine::Routine AESEncryption::WriteEncryptFolder(std::string jsonPath, std::string dataPath) {
    if (!PrepareOutput(jsonPath, dataPath)) co_return;

    std::vector<fs::path> folders;
    std::error_code ec;
    // Looks at direct subfolders only; JSON files lying directly in jsonPath are not picked up
    // here.
    for (fs::directory_iterator it(jsonPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) folders.push_back(it->path());
    }
    if (ec) {
        Fail(Cat("AESEncryption: cannot list ", jsonPath, ": ", ec.message()));
        co_return;
    }
    std::sort(folders.begin(), folders.end());
    int count = 0;
    for (const fs::path& folder : folders) {
        // Each subfolder gets an output folder of the same name and its own PrepareOutput check. A
        // failure inside sets failed_, but the loop carries on with the next folder.
        co_await WriteEncryptFile(folder.string(), (fs::path(dataPath) / folder.filename()).string());
        ++count;
        co_await engine::WaitForEndOfFrame{};
    }
    Log::Info(Cat("AESEncryption: folders enciphered: ", count));
}

engine::Routine AESEncryption::EncryptAll() {
    // Marks the end however the routine ends, even by an exception (the world logs that one).
    struct FinishGuard {
        // Held as a Ref, not a plain pointer, because the component may be gone by the time the
        // coroutine frame is destroyed.
        engine::Ref<AESEncryption> owner;
        ~FinishGuard() {
            if (AESEncryption* self = owner.Get()) self->finished_ = true;
        }
    } guard{this};
    co_await WriteEncryptFile(jsonPath_file, dataPath_file);
    co_await engine::WaitForEndOfFrame{};
}

void AESEncryption::DeleteJsonFile(const std::string& jsonPath) {
    std::error_code ec;
    if (!fs::is_directory(jsonPath, ec)) {
        // A missing folder counts as nothing to do, so failed_ stays as it was.
        Log::Info(Cat("AESEncryption: nothing to delete at ", jsonPath));
        return;
    }
    const fs::path resolved = Resolve(jsonPath);
    if (IsFilesystemRoot(resolved) || IsWithin(Resolve(dataFolder_), resolved)) {
        Fail(Cat("AESEncryption: refusing to delete ", jsonPath,
                 ": it is a filesystem root or holds the data folder"));
        return;
    }
    fs::remove_all(jsonPath, ec);
    if (ec) {
        Fail(Cat("AESEncryption: cannot delete ", jsonPath, ": ", ec.message()));
        return;
    }
    Log::Info(Cat("AESEncryption: deleted ", jsonPath));
}

}  // namespace encrypt
