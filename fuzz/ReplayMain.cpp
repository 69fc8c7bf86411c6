// The main of a fuzz target built without libFuzzer: runs each input once, so the seed corpus
// and the inputs of past findings replay in every build. Arguments are files or folders (every
// file in them, in name order); arguments starting with '-' are libFuzzer options, of which
// only -timeout=<seconds> is used: an input that takes longer fails the run, as a hang would
// under the fuzzer.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    double timeout = 20;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-timeout=", 0) == 0) {
            timeout = std::atof(arg.c_str() + 9);
        } else if (arg.rfind("-", 0) == 0) {
            continue;
        } else if (fs::is_directory(arg)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(arg))
                if (e.is_regular_file())
                    files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.emplace_back(arg);
        }
    }
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::fprintf(stderr, "Running: %s\n", path.c_str());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (timeout > 0 && took.count() > timeout) {
            std::fprintf(stderr, "%s took %.1f s, more than the limit of %.0f s\n", path.c_str(),
                         took.count(), timeout);
            return 1;
        }
    }
    std::fprintf(stderr, "Executed %zu inputs\n", inputs.size());
    return 0;
}
