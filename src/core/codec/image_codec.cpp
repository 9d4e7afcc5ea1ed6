#include "core/codec/builtin_codecs.h"

namespace core {
namespace {
GcmpStatus Begin(GcmpBuffer&, GcmpBuffer&, GcmpContext& context)
{
    context = nullptr;
    return GcmpStatus::Progress;
}
GcmpStatus Step(GcmpBuffer&, GcmpBuffer&, GcmpContext)
{
    return GcmpStatus::Corrupt;
}
void End(GcmpBuffer&, GcmpBuffer&, GcmpContext) {}
constexpr GcmpCodec kImage = {"IPU1"_cc, 1, Begin, Step, End, Begin, Step, End, nullptr, nullptr};
}  // namespace
const GcmpCodec& ImageCodec()
{
    return kImage;
}
}  // namespace core
