// The words of the playbook and call-script texts: one statement a line, words split at blanks, a quoted text is one
// word, `#` starts a comment. Each line knows its file and number, so every fault names them.
#pragma once

#include "content/common/job.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content::playbooks {

class TextLine {
public:
    TextLine(const std::filesystem::path& file, size_t number, const std::string& text);

    [[noreturn]] void Fail(const std::string& what) const;
    [[nodiscard]] bool AtEnd() const { return next_ == words_.size(); }
    [[nodiscard]] size_t Indent() const { return indent_; }
    [[nodiscard]] size_t Number() const { return number_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }
    [[nodiscard]] bool Accept(const std::string& word);
    void Expect(const std::string& word);
    [[nodiscard]] const std::string& Word(const std::string& what);
    [[nodiscard]] std::optional<std::string> Peek() const;
    [[nodiscard]] int32_t Integer(const std::string& what, int32_t least, int32_t most);
    [[nodiscard]] float Real(const std::string& what);
    void ExpectEnd() const;

private:
    std::filesystem::path file_;
    size_t number_;
    size_t indent_ = 0;
    std::vector<std::string> words_;
    size_t next_ = 0;
};

/// The lines of a file that hold words.
[[nodiscard]] std::vector<TextLine> ReadLines(const std::filesystem::path& file);

}  // namespace content::playbooks
