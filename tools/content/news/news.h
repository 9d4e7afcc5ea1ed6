// The franchise news and the user's mail from content/news/: story definitions with the headlines, captions and
// texts of each story, and the templates of each kind of mail. The texts are checked here, so that a story never
// shows a field that its references can't fill.
#pragma once

#include "content/common/job.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content::news {

/// What a story's reference or a mail's parameter names.
enum class RefKind { None, Player, Team, Skivor, Number };

struct StoryRange {
    int16_t low = 0;
    int16_t high = -1;
};

inline constexpr size_t kPeriods = 18;

struct Story {
    uint16_t id = 0;
    uint16_t type = 0;
    uint16_t list = 0;
    std::array<StoryRange, 4> parameters{};
    std::array<uint8_t, kPeriods> priority{};
    std::array<RefKind, 3> references{};
    std::vector<std::string> headlines;
    std::vector<std::string> captions;
    std::vector<std::string> bodies;
};

struct Mail {
    int16_t kind = 0;  ///< ETPL.EMTP
    std::array<RefKind, 5> parameters{};
    std::vector<std::string> templates;  ///< "<FROM>..</FROM><SUBJECT>..</SUBJECT>body"
};

struct News {
    std::vector<Story> stories;  ///< grouped by type, as the definitions file keeps them
    std::vector<Mail> mail;
};

/// Reads content/news/stories.toml and mail.toml; a template whose field its references can't fill is a fault.
[[nodiscard]] News ReadNews(const std::filesystem::path& folder);

/// One stored definition row of 40 bytes for each story.
[[nodiscard]] std::vector<std::byte> DefinitionRows(const News& news);

/// The texts of one file in item order, and for each the story id or mail kind that owns it.
struct TextItems {
    std::vector<std::string> texts;
    std::vector<int32_t> owners;
};
enum class TextKind { Body, Headline, Caption, Mail };
[[nodiscard]] TextItems ItemsOf(const News& news, TextKind kind);

/// Writes strydata.dat, strytext.dat, stryhdln.dat, strycptn.dat and stryemal.dat.
void CompileNews(const Job& job);

}  // namespace content::news
