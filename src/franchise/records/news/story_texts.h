// What the news screens show of the week's picked stories: a headline, a caption and a body text, each one of the
// story's written variants, drawn the first time it is needed and kept for the week, then filled in.
#pragma once

#include "franchise/data/db.h"

#include <string>

namespace franchise {

enum class StoryTextKind : int32_t { Body = 0, Headline = 1, Caption = 2 };

/// stTI, stHI, stCI: the story has no variant of that kind.
inline constexpr uint16_t kStoryNoVariant = 0x7FFF;
/// StoryPickType of a missing pick.
inline constexpr int32_t kStoryNoType = 30;

/// While a news screen is up: the variant tables, the three text files and a cache of the two lists' stories.
DbResult StoryTextsOpen();
void StoryTextsClose();
DbResult StoryFilesOpen();
void StoryFilesClose();
void StoryTextCacheCreate(int32_t slots);
void StoryTextCacheFree();
[[nodiscard]] bool StoryTextCacheHas(StoryTextKind kind, int32_t slot);
/// 1024, 64 or 128.
[[nodiscard]] size_t StoryPartBufferSize(StoryTextKind kind);

/// The finished text of a picked story, cut to outSize - 1 characters; one blank when there is none.
[[nodiscard]] std::string StoryTextGet(size_t outSize, int32_t list, int32_t rank, StoryTextKind kind);
/// A cell of the web pages' text table: the text of one kind (the row) of the top story of a list (the column), cut
/// to size - 1 characters. A cell is filled once, in full, and kept; a column past the cache's slots is read afresh
/// at the caller's size.
[[nodiscard]] std::string GetWebTextCell(size_t size, StoryTextKind row, int32_t column);

/// 0 when there is no such pick.
[[nodiscard]] int32_t StoryPickId(int32_t list, int32_t rank);
[[nodiscard]] int32_t StoryPickType(int32_t list, int32_t rank);
[[nodiscard]] TeamId StoryPickTeam(int32_t list, int32_t rank);

}  // namespace franchise
