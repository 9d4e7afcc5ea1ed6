#include "kiv/display/cih.h"

#include <vector>

#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

constexpr uint32_t kDepthSignBit = 1u << (kCihDepthBits - 1);
constexpr uint32_t kCihHashCapacity = 8;

struct CihState {
    bool enabled = false;
    std::array<KivCIH*, kLevelCount> levels{};
    std::vector<KivCIH*> pendingUnload;
    uint32_t pendingCapacity = 0;
};
CihState state;

void MarkOne(KivValue* value)
{
    KivMark(value);
}

}  // namespace

KivValueType CharTypeToKivVFT(KivCharacterType kind)
{
    switch (kind) {
    case KivCharacterType::Shape:
        return KivValueType::ShapeInstance;
    case KivCharacterType::EditText:
        return KivValueType::EditTextInstance;
    case KivCharacterType::Button:
        return KivValueType::ButtonInstance;
    case KivCharacterType::Sprite:
        return KivValueType::SpriteInstance;
    default:
        return KivValueType::None;
    }
}

KivCIH::KivCIH(KivValueType type, std::unique_ptr<KivInstanceData> data, KivCIH* parent)
    : KivObjectBase(type, kCihHashCapacity, CIH_ONLY::Tag), parent_(parent), data_(std::move(data)),
      depthWord_(kCihPlacedByScript << kCihPlacedFrameShift)
{
    KivRef(parent_);
    setGCRoot(1);
}

void KivCIH::ReleaseReferences()
{
    KivCIH* parent = parent_;
    parent_ = nullptr;
    KivUnref(parent);
    if (data_)
        data_->ReleaseValues();
    KivObjectBase::ReleaseReferences();
}

void KivCIH::MarkChildren()
{
    KivObjectBase::MarkChildren();
    MarkOne(parent_);
    if (data_)
        data_->MarkValues();
}

void KivCIH::SetInCtor(bool inCtor)
{
    flags_ = inCtor ? (flags_ | kCihInCtor) : (flags_ & ~kCihInCtor);
}

void KivCIH::SetParent(KivCIH* parent)
{
    KivValue* slot = parent_;
    KivAssign(slot, parent);
    parent_ = static_cast<KivCIH*>(slot);
}

int32_t KivCIH::Depth() const
{
    const uint32_t raw = depthWord_ & kCihDepthMask;
    return (raw & kDepthSignBit) != 0 ? static_cast<int32_t>(raw) - static_cast<int32_t>(1u << kCihDepthBits)
                                      : static_cast<int32_t>(raw);
}

void KivCIH::SetDepth(int32_t depth)
{
    depthWord_ = (depthWord_ & ~kCihDepthMask) | (static_cast<uint32_t>(depth) & kCihDepthMask);
}

KivCIH* KivCIH::Root()
{
    KivCIH* at = this;
    for (uint32_t links = 0; at->parent_ && links < kMaxProtoChain * 16; ++links)
        at = at->parent_;
    return at;
}

void KivCIH::SetCharacterData(std::unique_ptr<KivInstanceData> data)
{
    data_ = std::move(data);
}

void KivCIH::KivCIHSetUnloadState(uint32_t unloadState)
{
    flags_ = (flags_ & ~kCihUnloadMask) | ((unloadState << kCihUnloadShift) & kCihUnloadMask);
}

void KivCIH::IncrementFunctionCount()
{
    if ((flags_ & kCihFunctionCountMask) != kCihFunctionCountMask)
        ++flags_;
}

uint32_t KivCIH::DecrementFunctionCount()
{
    if ((flags_ & kCihFunctionCountMask) != 0)
        --flags_;
    return flags_ & kCihFunctionCountMask;
}

void KivCIH::KivCIHSetOption(bool on)
{
    flags_ = on ? (flags_ | kCihOption) : (flags_ & ~kCihOption);
}

KivCIH* KivFindLevelRoot(int32_t level)
{
    if (level < 0 || level > kMaxLevel)
        return nullptr;
    return state.levels[level];
}

KivCIH* KivGetLevelRoot(int32_t level)
{
    if (!state.enabled || level < 0 || level > kMaxLevel)
        return nullptr;
    if (!state.levels[level]) {
        auto* root = new KivCIH(KivValueType::WaitingRoot, nullptr, nullptr);
        if (!root)
            return nullptr;
        root->SetDepth(level);
        root->AddRef();
        state.levels[level] = root;
    }
    return state.levels[level];
}

KivCIH* KivFirstLevelRoot()
{
    for (KivCIH* root : state.levels) {
        if (root)
            return root;
    }
    return nullptr;
}

void KivSetLevelRoot(int32_t level, KivCIH* root)
{
    if (level < 0 || level > kMaxLevel)
        return;
    KivValue* slot = state.levels[level];
    if (root)
        root->SetDepth(level);
    KivAssign(slot, root);
    state.levels[level] = static_cast<KivCIH*>(slot);
}

void KivLevelListEnable(bool enabled)
{
    state.enabled = enabled;
}

void KivLevelListClear()
{
    for (KivCIH*& root : state.levels) {
        KivCIH* old = root;
        root = nullptr;
        if (old) {
            old->setGCRoot(0);
            old->Release();
        }
    }
}

void KivMarkLevelRoots()
{
    for (KivCIH* root : state.levels)
        MarkOne(root);
}

void KivGetTargetPath(KivCIH* instance, QvStringC& out, bool dotForm)
{
    std::vector<KivCIH*> chain;
    for (KivCIH* at = instance; at && chain.size() < kMaxProtoChain * 16; at = at->Parent())
        chain.push_back(at);
    QvStringC path;
    KivCIH* root = chain.back();
    if (dotForm || root->Depth() != 0)
        path.Format("_level%d", root->Depth());
    for (size_t i = chain.size() - 1; i-- > 0;) {
        KivCIH* at = chain[i];
        if (at->Name().IsEmpty()) {
            QvStringC name;
            name.Format("instance%ld", static_cast<long>(at->Depth()));
            at->SetName(name);
            if (KivCIH* parent = at->Parent())
                parent->Hash().Set(name, at);
        }
        path.Append(dotForm ? "." : "/");
        path.Append(at->Name());
    }
    out = path;
}

void KivGetSlashPath(KivCIH* instance, QvStringC& out)
{
    KivGetTargetPath(instance, out, false);
    if (out.GetLength() == 0)
        out = "/";
}

void KivGetDotPath(KivCIH* instance, QvStringC& out)
{
    KivGetTargetPath(instance, out, true);
}

void KivPendingUnloadCreate(uint32_t capacity)
{
    state.pendingUnload.clear();
    state.pendingCapacity = capacity;
}

void KivPendingUnloadDestroy()
{
    KivUnloadPending(true);
    state.pendingUnload.clear();
    state.pendingCapacity = 0;
}

bool KivPendingUnloadAdd(KivCIH* root)
{
    if (state.pendingUnload.size() >= state.pendingCapacity)
        return false;
    root->AddRef();
    root->KivCIHSetUnloadState(kUnloadStateWaiting);
    state.pendingUnload.push_back(root);
    return true;
}

void KivPendingUnloadRemove(KivCIH* root)
{
    for (size_t i = 0; i < state.pendingUnload.size(); ++i) {
        if (state.pendingUnload[i] == root) {
            state.pendingUnload.erase(state.pendingUnload.begin() + static_cast<std::ptrdiff_t>(i));
            root->Release();
            return;
        }
    }
}

void KivUnloadPending(bool all)
{
    bool collected = false;
    for (size_t i = state.pendingUnload.size(); i-- > 0;) {
        KivCIH* root = state.pendingUnload[i];
        if (root->KivCIHGetUnloadState() != kUnloadStateWaiting || (!all && root->KivCIHGetFunctionCount() != 0))
            continue;
        state.pendingUnload.erase(state.pendingUnload.begin() + static_cast<std::ptrdiff_t>(i));
        root->setGCRoot(0);
        if (KivInstanceData* data = root->KivCIHGetCharacterData())
            data->Unload(*root);
        root->SetCharacterData(nullptr);
        root->Release();
        collected = true;
    }
    if (collected)
        KivRequestCollection();
}

}  // namespace kiv
