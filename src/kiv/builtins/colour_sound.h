// Color and Sound objects: a Color is a handle on one character instance's colour transform, a Sound a handle on
// one sound that a movie exports, played through the host. Both are made by construction by class name.
#pragma once

#include <cstdint>

#include "kiv/display/cih.h"

namespace kiv {

class KivScriptColour final : public KivObjectBase {
public:
    /// `target` may be null: the Color then answers undefined from every method.
    explicit KivScriptColour(KivCIH* target);
    void ReleaseReferences() override;
    void MarkChildren() override;
    [[nodiscard]] KivCIH* Target() const { return target_; }

private:
    KivCIH* target_ = nullptr;
};

class KivSoundObject final : public KivObjectBase {
public:
    explicit KivSoundObject(KivCIH* movieRoot);
    void ReleaseReferences() override;
    void MarkChildren() override;
    [[nodiscard]] KivCIH* MovieRoot() const { return movieRoot_; }
    [[nodiscard]] KivHostObject Sound() const { return sound_; }
    [[nodiscard]] const QvStringC& AttachedName() const { return name_; }
    void Attach(KivHostObject sound, const QvStringC& name);

private:
    KivCIH* movieRoot_ = nullptr;
    KivHostObject sound_ = nullptr;
    QvStringC name_;
};

/// `new Color(target)`: the first argument is resolved from the constructing clip; only sprites and text fields
/// are kept as targets.
[[nodiscard]] KivValue* KivNewScriptColour(KivValue* constructingClip, int32_t argumentCount);
/// `new Sound()`: keeps the movie of the constructing clip; the arguments are not used.
[[nodiscard]] KivValue* KivNewSound(KivValue* constructingClip);

}  // namespace kiv
