// The starter league's franchise opened as the game opens it, for programs without a test runner (benchmarks): the
// heaps, the files beside the compiled content, the game's databases and the ready franchise as the default
// database. What it starts it stops again, in the reverse order.
#pragma once

#include <filesystem>
#include <string>

namespace test {

class StarterFranchise {
public:
    StarterFranchise();
    ~StarterFranchise();
    StarterFranchise(const StarterFranchise&) = delete;
    StarterFranchise& operator=(const StarterFranchise&) = delete;

    /// Empty when everything started; else what did not.
    [[nodiscard]] const std::string& Failure() const { return failure_; }

private:
    bool Start();

    std::string failure_;
    std::filesystem::path previousDir_;
    std::filesystem::path dataHome_;
    int stage_ = 0;
};

}  // namespace test
