#include "content/figures/figures.h"

#include "content/figures/figure_textures.h"

#include "anim/figure_skeleton.h"
#include "content/model/model.h"
#include "content/pack/pack.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <vector>

namespace content {
namespace {

using Box = std::array<float, 6>;  // minimum x, y, z, maximum x, y, z

constexpr int kNoSwapGroup = -1;
/// The body's own hands form one swap group, which a figure wearing the separate hand models hides.
constexpr int kOwnHandsGroup = 10;
/// The separate hand models show their hand as variant 0 of their group 0.
constexpr int kHandModelGroup = 0;
/// The legs: trousers are choice 0 of the body's group 14, shorts over bare legs choice 1.
constexpr int kLegsGroup = 14;
constexpr int kTrousersChoice = 0;
constexpr int kShortsChoice = 1;

/// How a piece's texture lies on it: once across each face, or (a face) across the front alone, the other faces
/// taking the picture's plain lower left corner.
enum class Wrap : uint8_t { EachFace, Front };

/// One box of a figure, bound to a bone and placed from that bone's rest point.
struct Piece {
    anim::FigureBone bone;
    Box box;
    std::string_view material;
    Wrap wrap = Wrap::EachFace;
    /// The face that the figure's face shape morphs: it carries one morph target for each face-shape value.
    bool shaped = false;
    /// The swap group whose choice the piece belongs to; none: the piece is always drawn.
    int swapGroup = kNoSwapGroup;
    /// Which of its group's choices the piece belongs to.
    int swapChoice = 0;
};

/// The left half's pieces and the middle ones are listed; the right half is their mirror image.
enum class Side : uint8_t { Middle, Left };
struct SidedPiece {
    Piece piece;
    Side side;
    std::string_view rightMaterial;  ///< the mirror's material, when it differs
};

using anim::kBoneHead;
using anim::kBoneLeftAnkle;
using anim::kBoneLeftClavicle;
using anim::kBoneLeftElbow;
using anim::kBoneLeftHand;
using anim::kBoneLeftHip;
using anim::kBoneLeftKnee;
using anim::kBoneLeftShoulder;
using anim::kBoneLeftThumb;
using anim::kBoneLeftWrist;
using anim::kBoneLowTorso;
using anim::kBoneMidTorso;
using anim::kBoneNeck;
using anim::kBonePelvis;
using anim::kBoneUpTorso;

// The body: trousers or shorts, a shirt with long sleeves, hands and shoes. Yards, the figure facing +z.
constexpr SidedPiece kBody[] = {
    {{kBonePelvis,
      {-0.16f, -0.1f, -0.11f, 0.16f, 0.1f, 0.11f},
      "pants",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kTrousersChoice},
     Side::Middle,
     {}},
    {{kBonePelvis,
      {-0.16f, -0.1f, -0.11f, 0.16f, 0.1f, 0.11f},
      "shorts",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kShortsChoice},
     Side::Middle,
     {}},
    {{kBoneLowTorso, {-0.16f, 0, -0.11f, 0.16f, 0.15f, 0.11f}, "shirt"}, Side::Middle, {}},
    {{kBoneMidTorso, {-0.17f, 0, -0.115f, 0.17f, 0.15f, 0.115f}, "shirt"}, Side::Middle, {}},
    {{kBoneUpTorso, {-0.19f, 0, -0.12f, 0.19f, 0.15f, 0.12f}, "shirt"}, Side::Middle, {}},
    {{kBoneNeck, {-0.05f, -0.02f, -0.05f, 0.05f, 0.1f, 0.05f}, "face"}, Side::Middle, {}},
    {{kBoneLeftClavicle, {-0.02f, -0.07f, -0.08f, 0.16f, 0.03f, 0.08f}, "shirt"}, Side::Left, {}},
    {{kBoneLeftHip,
      {-0.08f, -0.45f, -0.085f, 0.075f, 0.05f, 0.085f},
      "pants",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kTrousersChoice},
     Side::Left,
     {}},
    {{kBoneLeftKnee,
      {-0.07f, -0.43f, -0.075f, 0.07f, 0.02f, 0.075f},
      "pants",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kTrousersChoice},
     Side::Left,
     {}},
    // Shorts to above the knee, and the bare legs below them.
    {{kBoneLeftHip,
      {-0.082f, -0.25f, -0.087f, 0.077f, 0.05f, 0.087f},
      "shorts",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kShortsChoice},
     Side::Left,
     {}},
    {{kBoneLeftHip,
      {-0.068f, -0.45f, -0.07f, 0.063f, -0.25f, 0.07f},
      "leg_Left",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kShortsChoice},
     Side::Left,
     "leg_Rt"},
    {{kBoneLeftKnee,
      {-0.06f, -0.43f, -0.065f, 0.06f, 0.02f, 0.065f},
      "leg_Left",
      Wrap::EachFace,
      false,
      kLegsGroup,
      kShortsChoice},
     Side::Left,
     "leg_Rt"},
    {{kBoneLeftAnkle, {-0.055f, -0.05f, -0.06f, 0.055f, 0.05f, 0.2f}, "ankleShoe_Left"}, Side::Left, "ankleShoe_Rt"},
    {{kBoneLeftShoulder, {-0.055f, -0.3f, -0.055f, 0.055f, 0.04f, 0.055f}, "sleeve_Left"}, Side::Left, "sleeve_Rt"},
    {{kBoneLeftElbow, {-0.045f, -0.26f, -0.045f, 0.045f, 0.01f, 0.045f}, "sleeve_Left"}, Side::Left, "sleeve_Rt"},
    {{kBoneLeftWrist, {-0.035f, -0.12f, -0.02f, 0.035f, 0, 0.03f}, "hand_Left", Wrap::EachFace, false, kOwnHandsGroup},
     Side::Left,
     "hand_Rt"},
};

// The separate left hand, worn in place of the body's own: a palm on the wrist, the fingers on the hand bone, which
// carries them as the hand turns, and the thumb on its own bone, forward of the palm. The right hand is its mirror.
constexpr Piece kLeftHand[] = {
    {kBoneLeftWrist,
     {-0.034f, -0.075f, -0.018f, 0.034f, 0.005f, 0.028f},
     "hand_Left",
     Wrap::EachFace,
     false,
     kHandModelGroup},
    {kBoneLeftHand,
     {-0.032f, -0.075f, -0.012f, 0.032f, -0.025f, 0.022f},
     "hand_Left",
     Wrap::EachFace,
     false,
     kHandModelGroup},
    {kBoneLeftThumb,
     {-0.012f, -0.035f, -0.006f, 0.012f, 0.012f, 0.018f},
     "hand_Left",
     Wrap::EachFace,
     false,
     kHandModelGroup},
};

// The base head: the face with its nose, eyes and brows, and short hair over the crown and the back.
constexpr SidedPiece kHead[] = {
    {{kBoneHead, {-0.085f, -0.02f, -0.1f, 0.085f, 0.22f, 0.1f}, "face", Wrap::Front, true}, Side::Middle, {}},
    {{kBoneHead, {-0.015f, 0.06f, 0.1f, 0.015f, 0.1f, 0.125f}, "face"}, Side::Middle, {}},
    {{kBoneHead, {-0.092f, 0.17f, -0.11f, 0.092f, 0.245f, 0.075f}, "hair"}, Side::Middle, {}},
    {{kBoneHead, {-0.092f, 0.02f, -0.11f, 0.092f, 0.17f, -0.07f}, "hair"}, Side::Middle, {}},
    {{kBoneHead, {0.02f, 0.11f, 0.098f, 0.05f, 0.13f, 0.103f}, "eye_Left"}, Side::Left, "eye_Rt"},
    {{kBoneHead, {0.015f, 0.138f, 0.098f, 0.055f, 0.148f, 0.105f}, "eyebrows"}, Side::Left, {}},
};

constexpr SidedPiece kHeadset[] = {
    {{kBoneHead, {-0.1f, 0.22f, -0.02f, 0.1f, 0.25f, 0.02f}, "headset"}, Side::Middle, {}},
    {{kBoneHead, {0.085f, 0.06f, -0.035f, 0.11f, 0.15f, 0.035f}, "headset"}, Side::Left, {}},
    {{kBoneHead, {0.07f, 0.03f, 0.03f, 0.085f, 0.05f, 0.13f}, "headset"}, Side::Middle, {}},
};

// The hats, each over the base head's hair and under the hat's swap group, so that a figure without a hat hides
// it: a cap with its bill, a fedora's crown on a round brim, and a visor's band and bill with the hair showing
// above it.
constexpr int kHatGroup = 5;
constexpr Box kCapCrown = {-0.097f, 0.172f, -0.116f, 0.097f, 0.262f, 0.104f};
constexpr Box kCapBill = {-0.09f, 0.172f, 0.104f, 0.09f, 0.187f, 0.2f};
constexpr Box kFedoraCrown = {-0.099f, 0.2f, -0.118f, 0.099f, 0.31f, 0.106f};
constexpr Box kFedoraBrim = {-0.155f, 0.188f, -0.17f, 0.155f, 0.203f, 0.16f};
constexpr Box kVisorBand = {-0.097f, 0.168f, -0.116f, 0.097f, 0.212f, 0.104f};
constexpr Box kVisorBill = {-0.09f, 0.168f, 0.104f, 0.09f, 0.183f, 0.215f};

/// The hat kinds in the order of their names' words: a baseball cap, a fedora and a visor.
enum class HatKind : uint8_t { Baseball, Fedora, Visor };
constexpr std::array<std::string_view, 3> kHatWords = {"Baseball", "Fedora", "Visor"};
constexpr std::array<std::string_view, 5> kHeadShapeWords = {"Base", "Fat", "Ogre", "Oval", "Square"};

constexpr SidedPiece kGlasses[] = {
    {{kBoneHead, {-0.075f, 0.1f, 0.104f, 0.075f, 0.14f, 0.112f}, "glasses"}, Side::Middle, {}},
};

// The texture-set entry that each material is dressed from, as the skivor figures' material table names it.
constexpr std::pair<std::string_view, std::string_view> kSlots[] = {
    {"face", "FACE"},
    {"eye_Rt", "EYE"},
    {"eye_Left", "EYE"},
    {"eyebrows", "EYEBROWS"},
    {"hair", "HAIR"},
    {"headset", "HEADSET"},
    {"hat", "HAT"},
    {"glasses", "GLASSES"},
    {"hand_Left", "HAND"},
    {"hand_Rt", "HAND"},
    {"ankleShoe_Rt", "ANKLESHOE"},
    {"ankleShoe_Left", "ANKLESHOE"},
    {"sleeve_Rt", "SLEEVE"},
    {"sleeve_Left", "SLEEVE"},
    {"shirt", "SHIRT"},
    {"pants", "PANTS"},
    {"shorts", "SHORTS"},
    {"leg_Left", "LEG"},
    {"leg_Rt", "LEG"},
};

std::string_view SlotOf(std::string_view material)
{
    const auto* found = std::ranges::find(kSlots, material, &std::pair<std::string_view, std::string_view>::first);
    if (found == std::end(kSlots))
        throw std::runtime_error("the figure material \"" + std::string(material) + "\" names no texture entry");
    return found->second;
}

/// The piece on the other side: its bone's mirror, its box turned over x, and its own material when it has one.
Piece Mirrored(const Piece& piece, std::string_view rightMaterial)
{
    Piece mirror = piece;
    mirror.bone = static_cast<anim::FigureBone>(anim::FigureMirror(piece.bone));
    const Box& b = piece.box;
    mirror.box = {-b[3], b[1], b[2], -b[0], b[4], b[5]};
    if (!rightMaterial.empty())
        mirror.material = rightMaterial;
    return mirror;
}

std::vector<Piece> Expanded(std::span<const SidedPiece> pieces)
{
    std::vector<Piece> out;
    for (const SidedPiece& sided : pieces) {
        out.push_back(sided.piece);
        if (sided.side == Side::Left)
            out.push_back(Mirrored(sided.piece, sided.rightMaterial));
    }
    return out;
}

// The six faces of a box: four corners each (0 the low value, 1 the high one, per axis), the face's normal, and the
// two axes its texture runs along: across, and down from the top (for the top and bottom, from the back).
struct BoxFace {
    std::array<int, 3> normal;
    std::array<std::array<int, 3>, 4> corners;
    size_t across;
    size_t down;
};
constexpr size_t kX = 0;
constexpr size_t kY = 1;
constexpr size_t kZ = 2;
constexpr BoxFace kFaces[] = {
    {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}, kZ, kY},
    {{-1, 0, 0}, {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}}, kZ, kY},
    {{0, 1, 0}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}, kX, kZ},
    {{0, -1, 0}, {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}, kX, kZ},
    {{0, 0, 1}, {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}}, kX, kY},
    {{0, 0, -1}, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}, kX, kY},
};

void AppendBox(std::ostringstream& text, const Box& b, Wrap wrap)
{
    // The faces of a front-wrapped piece other than its front show this corner of the picture.
    static constexpr float kPlainU = 0.06f;
    static constexpr float kPlainV = 0.94f;
    for (const BoxFace& face : kFaces)
        for (const auto& corner : face.corners) {
            text << 'v';
            for (size_t axis = 0; axis < 3; ++axis)
                text << ' ' << b[corner[axis] != 0 ? axis + 3 : axis];
            const bool plain = wrap == Wrap::Front && face.normal[kZ] != 1;
            // The figure faces +z: seen from the front its +x side is on the viewer's left.
            const int u = face.across == kX ? 1 - corner[kX] : corner[face.across];
            const int v = face.down == kY ? 1 - corner[kY] : corner[face.down];
            text << ' ' << face.normal[0] << ' ' << face.normal[1] << ' ' << face.normal[2] << ' '
                 << (plain ? kPlainU : static_cast<float>(u)) << ' ' << (plain ? kPlainV : static_cast<float>(v))
                 << '\n';
        }
}

constexpr size_t kFacesPerBox = 6;
constexpr size_t kCornersPerFace = 4;

// The face-shape values that a shaped face follows, one morph target each after the face's own cluster: target n
// answers value n. Values 51 to 54 are the weights of the four head shapes; the finer values before them have no
// shape in these plain heads, and their targets move nothing.
constexpr size_t kFaceShapeTargets = 54;
constexpr size_t kFirstHeadShapeTarget = 51;

/// How a head shape moves the face's corners: sideways outward at the chin and at the crown, and down at the chin
/// (negative values inward and up).
struct HeadShape {
    float chinOut;
    float crownOut;
    float chinDown;
    float crownUp;
};
constexpr std::array<HeadShape, 4> kHeadShapes = {{
    {0.025f, 0.010f, 0.0f, 0.0f},        // fat: full cheeks
    {0.030f, -0.010f, 0.030f, 0.0f},     // ogre: a heavy, long jaw under a narrow crown
    {-0.010f, -0.010f, 0.015f, 0.010f},  // oval: narrow and long
    {0.012f, 0.012f, -0.010f, 0.0f},     // square: wide corners, a short chin
}};

/// A hat for a head shape: its boxes widened by as much as the shape moves the crown outward (never narrower than
/// the hair it covers) and raised by as much as the shape lifts the crown.
std::vector<Piece> HatPieces(HatKind kind, size_t shape)
{
    const HeadShape lift = shape == 0 ? HeadShape{} : kHeadShapes[shape - 1];
    const float wider = std::max(0.0f, lift.crownOut);
    const auto fitted = [&](const Box& b) {
        return Piece{kBoneHead, {b[0] - wider, b[1], b[2], b[3] + wider, b[4] + lift.crownUp, b[5]},
                     "hat",     Wrap::EachFace,
                     false,     kHatGroup};
    };
    switch (kind) {
    case HatKind::Baseball:
        return {fitted(kCapCrown), fitted(kCapBill)};
    case HatKind::Fedora:
        return {fitted(kFedoraCrown), fitted(kFedoraBrim)};
    case HatKind::Visor:
        return {fitted(kVisorBand), fitted(kVisorBill)};
    }
    return {};
}

std::array<std::array<int, 3>, kFacesPerBox * kCornersPerFace> BoxCorners()
{
    std::array<std::array<int, 3>, kFacesPerBox * kCornersPerFace> corners{};
    size_t v = 0;
    for (const BoxFace& face : kFaces)
        for (const auto& corner : face.corners)
            corners[v++] = corner;
    return corners;
}

/// The delta buffer of one morph target of a shaped face.
void AppendShapeTarget(std::ostringstream& text, size_t target)
{
    if (target < kFirstHeadShapeTarget) {
        text << "d 0 0 0 0 0 0 0\n";
        return;
    }
    const HeadShape& shape = kHeadShapes[target - kFirstHeadShapeTarget];
    const auto corners = BoxCorners();
    for (size_t v = 0; v < corners.size(); ++v) {
        const auto& [x, y, z] = corners[v];
        const float outward = x != 0 ? 1.0f : -1.0f;
        const float dx = outward * (y != 0 ? shape.crownOut : shape.chinOut);
        const float dy = y != 0 ? shape.crownUp : -shape.chinDown;
        text << "d " << dx << ' ' << dy << " 0 " << v << " 0 0 0\n";
    }
}

std::string ModelText(std::string_view name, const std::vector<Piece>& pieces)
{
    constexpr std::array<core::Vec3T, anim::kFigureBoneCount> rest = anim::FigureRestPoints();
    std::ostringstream text;
    text << "model " << name << '\n';
    for (const anim::FigureBoneDef& bone : anim::kFigureBones)
        text << "bone " << bone.name << ' ' << static_cast<int>(bone.parent) << '\n';
    std::vector<std::string_view> materials;
    for (const Piece& piece : pieces)
        if (std::ranges::find(materials, piece.material) == materials.end())
            materials.push_back(piece.material);
    for (std::string_view material : materials)
        text << "material " << material << " pass=stock/OnePass texture=" << SlotOf(material) << '\n';
    std::ostringstream clusters;
    std::map<std::pair<int, int>, std::vector<size_t>> choices;  // (swap group, choice): the choice's clusters
    size_t cluster = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        const core::Vec3T& at = rest[piece.bone];
        const Box& b = piece.box;
        text << "buffer piece" << p << " plain\n";
        AppendBox(text, {at.x + b[0], at.y + b[1], at.z + b[2], at.x + b[3], at.y + b[4], at.z + b[5]}, piece.wrap);
        clusters << "cluster piece" << p << " material=" << piece.material << " bone=" << static_cast<int>(piece.bone);
        if (piece.shaped)
            clusters << " targets=" << kFaceShapeTargets << " morph=1";
        clusters << '\n';
        if (piece.swapGroup != kNoSwapGroup)
            choices[{piece.swapGroup, piece.swapChoice}].push_back(cluster);
        cluster += 1 + (piece.shaped ? kFaceShapeTargets : 0);
        for (size_t face = 0; face < kFacesPerBox; ++face) {
            const size_t first = face * kCornersPerFace;
            clusters << "i " << first << ' ' << first + 1 << ' ' << first + 2 << ' ' << first << ' ' << first + 2 << ' '
                     << first + 3 << '\n';
        }
        if (!piece.shaped)
            continue;
        for (size_t target = 1; target <= kFaceShapeTargets; ++target) {
            text << "buffer shape" << p << '_' << target << " delta\n";
            AppendShapeTarget(text, target);
            clusters << "cluster shape" << p << '_' << target << " material=" << piece.material
                     << " bone=" << static_cast<int>(piece.bone) << " morph=1\n";
        }
    }
    text << clusters.str();
    // A group's choices are numbered in the order of their lines.
    for (const auto& [choice, listed] : choices) {
        text << "choice " << choice.first;
        for (size_t c : listed)
            text << ' ' << c;
        text << '\n';
    }
    return text.str();
}

std::vector<Piece> Pieces(std::string_view which)
{
    std::vector<Piece> pieces;
    if (which == "body" || which == "whole")
        pieces = Expanded(kBody);
    if (which == "head" || which == "whole")
        std::ranges::copy(Expanded(kHead), std::back_inserter(pieces));
    // Only the base head is shaped: the whole figure is drawn as it stands.
    if (which == "whole")
        for (Piece& piece : pieces)
            piece.shaped = false;
    if (which == "headset")
        pieces = Expanded(kHeadset);
    if (which == "glasses")
        pieces = Expanded(kGlasses);
    if (which == "lefthand")
        pieces.assign(std::begin(kLeftHand), std::end(kLeftHand));
    if (which == "righthand")
        for (const Piece& piece : kLeftHand)
            pieces.push_back(Mirrored(piece, "hand_Rt"));
    if (pieces.empty())
        throw std::runtime_error("no figure model is called \"" + std::string(which) + "\"");
    return pieces;
}

PackItem Item(std::string_view name, std::string_view which)
{
    const std::filesystem::path source = "figures/" + std::string(which);
    CompiledModel model = CompileModelText(FigureModelText(which), source);
    return {std::string(name), std::move(model.image)};
}

void Write(const Job& job, std::string_view file, const std::vector<PackItem>& items)
{
    const std::vector<std::byte> pack = WritePack(items);
    WriteOutput(job, file, {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

/// The hat file: item 1 the default hat (the cap of the base head), item 31 the empty hat that a figure without a
/// hat is given, and from item 2 the generic hat of each head shape and hat kind ("SKIVORHAT_Generic<shape><kind>").
std::vector<PackItem> HatItems()
{
    constexpr size_t kDefaultHat = 1;
    constexpr size_t kFirstGenericHat = 2;
    constexpr size_t kEmptyHat = 31;
    const auto compiled = [](const std::string& name, const std::vector<Piece>& pieces) {
        CompiledModel model = CompileModelText(ModelText(name, pieces), "figures/hats");
        return PackItem{name, std::move(model.image)};
    };
    std::vector<PackItem> items(kEmptyHat + 1);
    items[kDefaultHat] = compiled("SKIVORHAT_DEFAULT_L1", HatPieces(HatKind::Baseball, 0));
    size_t next = kFirstGenericHat;
    for (size_t shape = 0; shape < kHeadShapeWords.size(); ++shape)
        for (size_t kind = 0; kind < kHatWords.size(); ++kind) {
            const std::string name =
                "SKIVORHAT_Generic" + std::string(kHeadShapeWords[shape]) + std::string(kHatWords[kind]) + "_L1";
            items[next++] = compiled(name, HatPieces(static_cast<HatKind>(kind), shape));
        }
    items[kEmptyHat] = compiled("SKIVORHAT_NONE_L1", {});
    return items;
}

}  // namespace

std::string FigureModelText(std::string_view which)
{
    return ModelText("SKIVORMODEL_" + std::string(which), Pieces(which));
}

void CompileFigures(const Job& job)
{
    Write(job, "skivores.dat",
          {Item("SKIVORMODEL_WHOLE", "whole"), Item("SKIVORBODY_L1", "body"), Item("SKIVORHEAD_BASE_L1", "head"),
           Item("SKIVORWHOLE_L1", "whole"), Item("SKIVORHAND_LEFT_L1", "lefthand"),
           Item("SKIVORHAND_RIGHT_L1", "righthand")});
    Write(job, "headsets.dat", {Item("SKIVORHEADSETS_GENERIC_L1", "headset")});
    Write(job, "hats.dat", HatItems());
    Write(job, "glasses.dat", {Item("SKIVORGLASSES_GENERIC_L1", "glasses")});
    CompileFigureTextures(job);
}

}  // namespace content
