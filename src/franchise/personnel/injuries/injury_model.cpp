/*
 * Holds the table of injury types and turns a type and a length code into texts, weeks out,
 * lowered ratings and healing. An injury starts with InjPickType, which draws a type for a class
 * and a body part, and InjLengthForClass, which draws its length; a type that lingers can later
 * get a short code from InjLingerStart, which InjLingerHeal counts down. The length codes lie on
 * one rising scale, from healed through lingering, plays, quarters, the game, weeks and the season
 * to the career, so the order of the comparisons matters throughout. The draws share one
 * replaceable random source.
 */
#include "franchise/personnel/injuries/injury_model.h"

#include "franchise/personnel/players/overall.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace franchise {
namespace {

// Names for the table's third column, which says whether a type can leave an after-effect once its
// main length is over.
constexpr bool kLingers = true;
constexpr bool kHeals = false;

// One injury type; its place in the table is the InjuryType number that the database keeps in
// INJT, so moving a row changes the meaning of stored injuries. The rows stand in blocks by class,
// from Plays to Career, and kClassFirstType holds the start of each block: a row added to Plays
// moves the six later starts up by one. The same name can stand in several classes as separate
// types, as "Sprained ankle" does in four.
struct InjuryTypeRow {
    std::string_view name;
    BodyPart part;
    bool lingers;
    InjuryClass severity;
};

// clang-format off
constexpr std::array<InjuryTypeRow, kInjuryTypeCount> kInjuryTypes{{
    {"Bruised ankle", BodyPart::Ankle, kHeals, InjuryClass::Plays},
    {"Sprained ankle", BodyPart::Ankle, kHeals, InjuryClass::Plays},
    {"Bruised forearm", BodyPart::Arm, kHeals, InjuryClass::Plays},
    {"Strained forearm", BodyPart::Arm, kHeals, InjuryClass::Plays},
    {"Strained bicep", BodyPart::Arm, kHeals, InjuryClass::Plays},
    {"Strained tricep", BodyPart::Arm, kHeals, InjuryClass::Plays},
    {"Upper arm bruise", BodyPart::Arm, kHeals, InjuryClass::Plays},
    {"Back spasms", BodyPart::Back, kHeals, InjuryClass::Plays},
    {"Bruised elbow", BodyPart::Elbow, kHeals, InjuryClass::Plays},
    {"Elbow bursitis", BodyPart::Elbow, kHeals, InjuryClass::Plays},
    {"Foot contusion", BodyPart::Foot, kHeals, InjuryClass::Plays},
    {"Foot sprain", BodyPart::Foot, kHeals, InjuryClass::Plays},
    {"Bruised hand", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Broken finger", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Dislocated finger", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Broken thumb", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Dislocated thumb", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Dislocated wrist", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Sprained wrist", BodyPart::Hand, kHeals, InjuryClass::Plays},
    {"Pinched nerve", BodyPart::Head, kHeals, InjuryClass::Plays},
    {"Hip bursitis", BodyPart::Hip, kHeals, InjuryClass::Plays},
    {"Knee bruise", BodyPart::Knee, kHeals, InjuryClass::Plays},
    {"Knee bursitis", BodyPart::Knee, kHeals, InjuryClass::Plays},
    {"Strained calf", BodyPart::Leg, kHeals, InjuryClass::Plays},
    {"Leg cramp", BodyPart::Leg, kHeals, InjuryClass::Plays},
    {"Pulled hamstring", BodyPart::Leg, kHeals, InjuryClass::Plays},
    {"Bruised quadricep", BodyPart::Leg, kHeals, InjuryClass::Plays},
    {"Strained quadricep", BodyPart::Leg, kHeals, InjuryClass::Plays},
    {"Abdominal strain", BodyPart::Chest, kHeals, InjuryClass::Plays},
    {"Bruised ribs", BodyPart::Chest, kHeals, InjuryClass::Plays},
    {"Bruised sternum", BodyPart::Chest, kHeals, InjuryClass::Plays},
    {"Strained pectoral", BodyPart::Chest, kHeals, InjuryClass::Plays},
    {"Wind knocked out", BodyPart::Chest, kHeals, InjuryClass::Plays},
    {"Bruised shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Plays},
    {"Strained shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Plays},
    {"Strained Achilles", BodyPart::Ankle, kLingers, InjuryClass::Quarters},
    {"Bruised ankle", BodyPart::Ankle, kHeals, InjuryClass::Quarters},
    {"Sprained ankle", BodyPart::Ankle, kLingers, InjuryClass::Quarters},
    {"Bruised forearm", BodyPart::Arm, kHeals, InjuryClass::Quarters},
    {"Strained forearm", BodyPart::Arm, kHeals, InjuryClass::Quarters},
    {"Strained bicep", BodyPart::Arm, kLingers, InjuryClass::Quarters},
    {"Strained tricep", BodyPart::Arm, kLingers, InjuryClass::Quarters},
    {"Upper arm bruise", BodyPart::Arm, kHeals, InjuryClass::Quarters},
    {"Back spasms", BodyPart::Back, kHeals, InjuryClass::Quarters},
    {"Strained back", BodyPart::Back, kHeals, InjuryClass::Quarters},
    {"Bruised elbow", BodyPart::Elbow, kHeals, InjuryClass::Quarters},
    {"Elbow bursitis", BodyPart::Elbow, kHeals, InjuryClass::Quarters},
    {"Sprained elbow", BodyPart::Elbow, kHeals, InjuryClass::Quarters},
    {"Broken toe", BodyPart::Foot, kHeals, InjuryClass::Quarters},
    {"Foot contusion", BodyPart::Foot, kHeals, InjuryClass::Quarters},
    {"Foot sprain", BodyPart::Foot, kLingers, InjuryClass::Quarters},
    {"Turf toe", BodyPart::Foot, kHeals, InjuryClass::Quarters},
    {"Bruised hand", BodyPart::Hand, kHeals, InjuryClass::Quarters},
    {"Broken finger", BodyPart::Hand, kHeals, InjuryClass::Quarters},
    {"Dislocated finger", BodyPart::Hand, kHeals, InjuryClass::Quarters},
    {"Broken thumb", BodyPart::Hand, kHeals, InjuryClass::Quarters},
    {"Dislocated thumb", BodyPart::Hand, kHeals, InjuryClass::Quarters},
    {"Dislocated wrist", BodyPart::Hand, kLingers, InjuryClass::Quarters},
    {"Sprained wrist", BodyPart::Hand, kLingers, InjuryClass::Quarters},
    {"Pinched nerve", BodyPart::Head, kHeals, InjuryClass::Quarters},
    {"Hip bursitis", BodyPart::Hip, kHeals, InjuryClass::Quarters},
    {"Hip pointer", BodyPart::Hip, kHeals, InjuryClass::Quarters},
    {"ACL sprain", BodyPart::Knee, kLingers, InjuryClass::Quarters},
    {"Knee bruise", BodyPart::Knee, kHeals, InjuryClass::Quarters},
    {"Knee bursitis", BodyPart::Knee, kHeals, InjuryClass::Quarters},
    {"MCL sprain", BodyPart::Knee, kLingers, InjuryClass::Quarters},
    {"PCL sprain", BodyPart::Knee, kLingers, InjuryClass::Quarters},
    {"Strained calf", BodyPart::Leg, kHeals, InjuryClass::Quarters},
    {"Leg cramp", BodyPart::Leg, kHeals, InjuryClass::Quarters},
    {"Pulled groin", BodyPart::Leg, kHeals, InjuryClass::Quarters},
    {"Pulled hamstring", BodyPart::Leg, kHeals, InjuryClass::Quarters},
    {"Bruised quadricep", BodyPart::Leg, kHeals, InjuryClass::Quarters},
    {"Strained quadricep", BodyPart::Leg, kHeals, InjuryClass::Quarters},
    {"Abdominal strain", BodyPart::Chest, kHeals, InjuryClass::Quarters},
    {"Bruised ribs", BodyPart::Chest, kHeals, InjuryClass::Quarters},
    {"Bruised sternum", BodyPart::Chest, kHeals, InjuryClass::Quarters},
    {"Strained pectoral", BodyPart::Chest, kHeals, InjuryClass::Quarters},
    {"Bruised shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Quarters},
    {"Dislocated shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Quarters},
    {"Strained shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Quarters},
    {"Strained Achilles", BodyPart::Ankle, kHeals, InjuryClass::Game},
    {"Bruised ankle", BodyPart::Ankle, kLingers, InjuryClass::Game},
    {"Sprained ankle", BodyPart::Ankle, kLingers, InjuryClass::Game},
    {"High ankle sprain", BodyPart::Ankle, kLingers, InjuryClass::Game},
    {"Strained bicep", BodyPart::Arm, kHeals, InjuryClass::Game},
    {"Strained tricep", BodyPart::Arm, kHeals, InjuryClass::Game},
    {"Back spasms", BodyPart::Back, kHeals, InjuryClass::Game},
    {"Strained back", BodyPart::Back, kLingers, InjuryClass::Game},
    {"Bruised elbow", BodyPart::Elbow, kHeals, InjuryClass::Game},
    {"Elbow bursitis", BodyPart::Elbow, kHeals, InjuryClass::Game},
    {"Sprained elbow", BodyPart::Elbow, kHeals, InjuryClass::Game},
    {"Broken toe", BodyPart::Foot, kLingers, InjuryClass::Game},
    {"Foot contusion", BodyPart::Foot, kHeals, InjuryClass::Game},
    {"Foot sprain", BodyPart::Foot, kHeals, InjuryClass::Game},
    {"Foot stress fracture", BodyPart::Foot, kLingers, InjuryClass::Game},
    {"Turf toe", BodyPart::Foot, kLingers, InjuryClass::Game},
    {"Bruised hand", BodyPart::Hand, kHeals, InjuryClass::Game},
    {"Broken finger", BodyPart::Hand, kHeals, InjuryClass::Game},
    {"Dislocated finger", BodyPart::Hand, kHeals, InjuryClass::Game},
    {"Broken thumb", BodyPart::Hand, kHeals, InjuryClass::Game},
    {"Dislocated thumb", BodyPart::Hand, kHeals, InjuryClass::Game},
    {"Broken wrist", BodyPart::Hand, kLingers, InjuryClass::Game},
    {"Dislocated wrist", BodyPart::Hand, kLingers, InjuryClass::Game},
    {"Sprained wrist", BodyPart::Hand, kHeals, InjuryClass::Game},
    {"Mild concussion", BodyPart::Head, kHeals, InjuryClass::Game},
    {"Pinched nerve", BodyPart::Head, kHeals, InjuryClass::Game},
    {"Hip bursitis", BodyPart::Hip, kHeals, InjuryClass::Game},
    {"Hip pointer", BodyPart::Hip, kHeals, InjuryClass::Game},
    {"ACL sprain", BodyPart::Knee, kLingers, InjuryClass::Game},
    {"Knee bruise", BodyPart::Knee, kHeals, InjuryClass::Game},
    {"Knee bursitis", BodyPart::Knee, kHeals, InjuryClass::Game},
    {"MCL sprain", BodyPart::Knee, kLingers, InjuryClass::Game},
    {"PCL sprain", BodyPart::Knee, kLingers, InjuryClass::Game},
    {"Strained knee", BodyPart::Knee, kHeals, InjuryClass::Game},
    {"Strained calf", BodyPart::Leg, kHeals, InjuryClass::Game},
    {"Pulled groin", BodyPart::Leg, kHeals, InjuryClass::Game},
    {"Pulled hamstring", BodyPart::Leg, kHeals, InjuryClass::Game},
    {"Bruised quadricep", BodyPart::Leg, kHeals, InjuryClass::Game},
    {"Strained quadricep", BodyPart::Leg, kHeals, InjuryClass::Game},
    {"Abdominal strain", BodyPart::Chest, kHeals, InjuryClass::Game},
    {"Bruised ribs", BodyPart::Chest, kHeals, InjuryClass::Game},
    {"Bruised sternum", BodyPart::Chest, kHeals, InjuryClass::Game},
    {"Strained pectoral", BodyPart::Chest, kHeals, InjuryClass::Game},
    {"Bruised shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Game},
    {"Dislocated shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Game},
    {"Strained shoulder", BodyPart::Shoulder, kHeals, InjuryClass::Game},
    {"Strained Achilles", BodyPart::Ankle, kLingers, InjuryClass::Weeks},
    {"Sprained ankle", BodyPart::Ankle, kLingers, InjuryClass::Weeks},
    {"High ankle sprain", BodyPart::Ankle, kLingers, InjuryClass::Weeks},
    {"Back spasms", BodyPart::Back, kHeals, InjuryClass::Weeks},
    {"Strained back", BodyPart::Back, kHeals, InjuryClass::Weeks},
    {"Sprained elbow", BodyPart::Elbow, kHeals, InjuryClass::Weeks},
    {"Broken toe", BodyPart::Foot, kHeals, InjuryClass::Weeks},
    {"Foot stress fracture", BodyPart::Foot, kLingers, InjuryClass::Weeks},
    {"Turf toe", BodyPart::Foot, kLingers, InjuryClass::Weeks},
    {"Broken finger", BodyPart::Hand, kHeals, InjuryClass::Weeks},
    {"Broken thumb", BodyPart::Hand, kHeals, InjuryClass::Weeks},
    {"Sprained wrist", BodyPart::Hand, kHeals, InjuryClass::Weeks},
    {"Mild concussion", BodyPart::Head, kHeals, InjuryClass::Weeks},
    {"Pinched nerve", BodyPart::Head, kHeals, InjuryClass::Weeks},
    {"Hip bursitis", BodyPart::Hip, kHeals, InjuryClass::Weeks},
    {"Hip pointer", BodyPart::Hip, kHeals, InjuryClass::Weeks},
    {"ACL sprain", BodyPart::Knee, kLingers, InjuryClass::Weeks},
    {"Knee bruise", BodyPart::Knee, kHeals, InjuryClass::Weeks},
    {"Knee bursitis", BodyPart::Knee, kHeals, InjuryClass::Weeks},
    {"MCL sprain", BodyPart::Knee, kLingers, InjuryClass::Weeks},
    {"PCL sprain", BodyPart::Knee, kLingers, InjuryClass::Weeks},
    {"Strained knee", BodyPart::Knee, kLingers, InjuryClass::Weeks},
    {"Pulled groin", BodyPart::Leg, kLingers, InjuryClass::Weeks},
    {"Pulled hamstring", BodyPart::Leg, kLingers, InjuryClass::Weeks},
    {"Strained quadricep", BodyPart::Leg, kLingers, InjuryClass::Weeks},
    {"Abdominal strain", BodyPart::Chest, kHeals, InjuryClass::Weeks},
    {"Abdominal tear", BodyPart::Chest, kLingers, InjuryClass::Weeks},
    {"Broken ribs", BodyPart::Chest, kLingers, InjuryClass::Weeks},
    {"Strained pectoral", BodyPart::Chest, kHeals, InjuryClass::Weeks},
    {"Torn pectoral", BodyPart::Chest, kLingers, InjuryClass::Weeks},
    {"Bruised shoulder", BodyPart::Shoulder, kLingers, InjuryClass::Weeks},
    {"Strained shoulder", BodyPart::Shoulder, kLingers, InjuryClass::Weeks},
    {"High ankle sprain", BodyPart::Ankle, kLingers, InjuryClass::Months},
    {"Broken ankle", BodyPart::Ankle, kLingers, InjuryClass::Months},
    {"Dislocated ankle", BodyPart::Ankle, kLingers, InjuryClass::Months},
    {"Forearm fracture", BodyPart::Arm, kLingers, InjuryClass::Months},
    {"Torn bicep", BodyPart::Arm, kLingers, InjuryClass::Months},
    {"Torn tricep", BodyPart::Arm, kLingers, InjuryClass::Months},
    {"Upper arm fracture", BodyPart::Arm, kLingers, InjuryClass::Months},
    {"Strained back", BodyPart::Back, kLingers, InjuryClass::Months},
    {"Dislocated elbow", BodyPart::Elbow, kLingers, InjuryClass::Months},
    {"Foot fracture", BodyPart::Foot, kLingers, InjuryClass::Months},
    {"Foot stress fracture", BodyPart::Foot, kLingers, InjuryClass::Months},
    {"Broken hand", BodyPart::Hand, kLingers, InjuryClass::Months},
    {"Broken wrist", BodyPart::Hand, kLingers, InjuryClass::Months},
    {"Broken jaw", BodyPart::Head, kHeals, InjuryClass::Months},
    {"Broken tailbone", BodyPart::Hip, kLingers, InjuryClass::Months},
    {"Partially torn ACL", BodyPart::Knee, kLingers, InjuryClass::Months},
    {"Knee cartilage tear", BodyPart::Knee, kLingers, InjuryClass::Months},
    {"Dislocated knee", BodyPart::Knee, kLingers, InjuryClass::Months},
    {"Partially torn MCL", BodyPart::Knee, kLingers, InjuryClass::Months},
    {"Partially torn PCL", BodyPart::Knee, kLingers, InjuryClass::Months},
    {"Strained knee", BodyPart::Knee, kLingers, InjuryClass::Months},
    {"Broken fibula", BodyPart::Leg, kLingers, InjuryClass::Months},
    {"Torn groin", BodyPart::Leg, kLingers, InjuryClass::Months},
    {"Torn hamstring", BodyPart::Leg, kLingers, InjuryClass::Months},
    {"Torn quadricep", BodyPart::Leg, kLingers, InjuryClass::Months},
    {"Broken tibia", BodyPart::Leg, kLingers, InjuryClass::Months},
    {"Abdominal tear", BodyPart::Chest, kLingers, InjuryClass::Months},
    {"Broken ribs", BodyPart::Chest, kLingers, InjuryClass::Months},
    {"Broken collarbone", BodyPart::Shoulder, kLingers, InjuryClass::Months},
    {"Torn pectoral", BodyPart::Chest, kLingers, InjuryClass::Months},
    {"Torn shoulder", BodyPart::Shoulder, kLingers, InjuryClass::Months},
    {"Torn Achilles tendon", BodyPart::Ankle, kLingers, InjuryClass::Season},
    {"Broken ankle", BodyPart::Ankle, kLingers, InjuryClass::Season},
    {"Dislocated ankle", BodyPart::Ankle, kLingers, InjuryClass::Season},
    {"Forearm fracture", BodyPart::Arm, kLingers, InjuryClass::Season},
    {"Upper arm fracture", BodyPart::Arm, kLingers, InjuryClass::Season},
    {"Ruptured disk", BodyPart::Back, kLingers, InjuryClass::Season},
    {"Broken vertebrae", BodyPart::Back, kLingers, InjuryClass::Season},
    {"Broken elbow", BodyPart::Elbow, kLingers, InjuryClass::Season},
    {"Foot fracture", BodyPart::Foot, kLingers, InjuryClass::Season},
    {"Broken wrist", BodyPart::Hand, kLingers, InjuryClass::Season},
    {"Severe concussion", BodyPart::Head, kLingers, InjuryClass::Season},
    {"Dislocated hip", BodyPart::Hip, kLingers, InjuryClass::Season},
    {"Hip fracture", BodyPart::Hip, kLingers, InjuryClass::Season},
    {"Broken tailbone", BodyPart::Hip, kLingers, InjuryClass::Season},
    {"Complete ACL tear", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Partially torn ACL", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Knee cartilage tear", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Dislocated knee", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Fractured patella", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Complete MCL tear", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Partially torn MCL", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Complete PCL tear", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Partially torn PCL", BodyPart::Knee, kLingers, InjuryClass::Season},
    {"Broken femur", BodyPart::Leg, kLingers, InjuryClass::Season},
    {"Broken fibula", BodyPart::Leg, kLingers, InjuryClass::Season},
    {"Torn hamstring", BodyPart::Leg, kLingers, InjuryClass::Season},
    {"Torn quadricep", BodyPart::Leg, kLingers, InjuryClass::Season},
    {"Broken tibia", BodyPart::Leg, kLingers, InjuryClass::Season},
    {"Broken collarbone", BodyPart::Chest, kLingers, InjuryClass::Season},
    {"Broken shoulder", BodyPart::Shoulder, kLingers, InjuryClass::Season},
    {"Torn rotator cuff", BodyPart::Shoulder, kLingers, InjuryClass::Season},
    {"Torn shoulder", BodyPart::Shoulder, kLingers, InjuryClass::Season},
    {"Torn Achilles tendon", BodyPart::Ankle, kLingers, InjuryClass::Career},
    {"Ruptured disk", BodyPart::Back, kLingers, InjuryClass::Career},
    {"Broken vertebrae", BodyPart::Back, kLingers, InjuryClass::Career},
    {"Severe concussion", BodyPart::Head, kLingers, InjuryClass::Career},
    {"Hip fracture", BodyPart::Hip, kLingers, InjuryClass::Career},
    {"Complete ACL tear", BodyPart::Knee, kLingers, InjuryClass::Career},
    {"Fractured patella", BodyPart::Knee, kLingers, InjuryClass::Career},
    {"Complete MCL tear", BodyPart::Knee, kLingers, InjuryClass::Career},
    {"Complete PCL tear", BodyPart::Knee, kLingers, InjuryClass::Career},
}};
// clang-format on

constexpr size_t kInjuryClassCount = 7;
/// The first type of each class; the types of a class follow one another.
constexpr std::array<InjuryType, kInjuryClassCount> kClassFirstType{0, 35, 80, 126, 158, 189, 221};

/// The length codes that each class draws from: `lowest` and the `draws` codes after it.
struct ClassLength {
    // The codes must rise from class to class, because InjClassOfLength takes the last class whose
    // lowest code the length reaches.
    int32_t lowest;
    // The count handed to InjDraw, so the longest code is lowest + draws - 1: the class with 104
    // and 150 gives 104 to 253. With 0 the class has one fixed length and nothing is drawn.
    int32_t draws;
};

constexpr std::array<ClassLength, kInjuryClassCount> kClassLengths{{
    {kInjuryPlays + 1, 9},
    {kInjuryQuarters, 2},
    {kInjuryGame, 0},
    {kInjuryWeeks, 80},
    {104, 150},
    {kInjurySeason, 0},
    {kInjuryCareer, 0},
}};

// Indexed by the number of the BodyPart, so the names must stand in the order of that enum.
constexpr std::array<std::string_view, kBodyPartCount> kBodyPartNames{
    "ankle", "arm", "back", "elbow", "foot", "hand", "hip", "knee", "leg", "chest", "shoulder", "head"};

// Names that take "AN", by sound and not by spelling, which is why "MCL sprain" is here. The names
// in both lists must match the table's spelling exactly; a name in neither gets "A".
constexpr std::array<std::string_view, 6> kAnArticle{"Upper arm bruise", "Abdominal strain", "Abdominal tear",
                                                     "ACL sprain",       "MCL sprain",       "Upper arm fracture"};
// Plurals and conditions that read without an article.
constexpr std::array<std::string_view, 8> kNoArticle{"Back spasms",      "Elbow bursitis", "Hip bursitis",
                                                     "Knee bursitis",    "Bruised ribs",   "Broken ribs",
                                                     "Wind knocked out", "Turf toe"};

/// The share of himself that a lingering injury of each class leaves at its worst.
constexpr std::array<float, kInjuryClassCount> kLingeringFloor{1.0f, 0.9f, 0.8f, 0.6f, 0.4f, 0.0f, 1.0f};
// What one step of a lingering code takes from the share: a code of 9 is eight steps above 1, and
// 8 x 0.125 uses up the whole share.
constexpr float kLingeringStep = 0.125f;
// The width of one status: each further 0.2 lost is one status worse.
constexpr float kStatusStep = 0.2f;
// Keeps a value that sits on a boundary in the better status, although the repeated subtraction of
// 0.2 is not exact.
constexpr float kStatusTolerance = 0.00001f;
constexpr int32_t kWorstStatusStep = 3;
// With the eight draws the starting codes are 2 to 9, which is just the range that the step of
// 0.125 covers.
constexpr int32_t kLingerStartLowest = 2;
constexpr int32_t kLingerStartDraws = 8;
// The top of the rating scale; it brings toughness to a share of 0..1.
constexpr int32_t kHighestRatingValue = 99;

/// The ratings that an injury of each kind of body part lowers.
constexpr std::array<Attribute, 12> kLowerBodyRatings{
    Attribute::Acceleration, Attribute::Agility,   Attribute::BreakTackle, Attribute::Jumping,
    Attribute::KickAccuracy, Attribute::KickPower, Attribute::PassBlock,   Attribute::RunBlock,
    Attribute::Speed,        Attribute::Strength,  Attribute::Tackle,      Attribute::KickReturn};
// Six of these ratings are in the lower-body list too: break tackle, both blocks, strength, tackle
// and kick return suffer from either kind of injury.
constexpr std::array<Attribute, 9> kUpperBodyRatings{
    Attribute::BreakTackle, Attribute::Carrying, Attribute::Catching,   Attribute::PassBlock, Attribute::RunBlock,
    Attribute::Strength,    Attribute::Tackle,   Attribute::ThrowPower, Attribute::KickReturn};
constexpr std::array<Attribute, 1> kHeadRatings{Attribute::Awareness};

// Null stands for the franchise's own generator, which InjDraw then uses.
struct InjuryModelState {
    InjuryRandom random = nullptr;
};

InjuryModelState& State()
{
    static InjuryModelState state;
    return state;
}

// The one range check on a type, which may come straight from the database. The lookups below rely
// on the null for an unknown type and each give their own default.
const InjuryTypeRow* RowOf(InjuryType type)
{
    return type >= 0 && type < kInjuryTypeCount ? &kInjuryTypes[static_cast<size_t>(type)] : nullptr;
}

// Upper-cases for display only; comparisons with the article lists use the table's own spelling.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The format must take exactly one int. The longest text used here, a number with " quarters",
// fits well within the 32 bytes, and snprintf would cut a longer one short.
std::string Format(const char* format, int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Counts from the first code of weeks and starts at 1: the codes from kInjuryWeeks to kInjuryWeeks
// + kInjuryUnitsPerWeek - 1 all show one week, the next one two. The length must be at least
// kInjuryWeeks.
int32_t WeeksShown(int32_t length)
{
    return (length - kInjuryWeeks) / kInjuryUnitsPerWeek + 1;
}

std::span<const Attribute> AffectedRatings(BodyPart part)
{
    switch (part) {
    case BodyPart::Arm:
    case BodyPart::Elbow:
    case BodyPart::Hand:
    case BodyPart::Shoulder:
        return kUpperBodyRatings;
    case BodyPart::Head:
        return kHeadRatings;
    // Ankle, foot, knee, leg and hip come here, and so do back and chest, which cost speed and
    // agility and not catching or throwing.
    default:
        return kLowerBodyRatings;
    }
}

}  // namespace

// An unknown type counts as an ankle injury, so the result alone doesn't tell whether the type
// exists.
BodyPart InjTypeBodyPart(InjuryType type)
{
    const InjuryTypeRow* row = RowOf(type);
    return row ? row->part : BodyPart::Ankle;
}

// An unknown type falls into the lightest class, and so InjApplyToRatings uses the formula for
// plays on it.
InjuryClass InjTypeClass(InjuryType type)
{
    const InjuryTypeRow* row = RowOf(type);
    return row ? row->severity : InjuryClass::Plays;
}

std::string InjTypeName(InjuryType type)
{
    const InjuryTypeRow* row = RowOf(type);
    return row ? Upper(row->name) : std::string();
}

std::string InjTypeArticle(InjuryType type)
{
    const InjuryTypeRow* row = RowOf(type);
    if (!row)
        return {};
    if (std::ranges::find(kNoArticle, row->name) != kNoArticle.end())
        return {};
    // The blank at the end belongs to the result, so the name from InjTypeName can follow
    // directly; a name without an article gets an empty string and no stray blank.
    return std::ranges::find(kAnArticle, row->name) != kAnArticle.end() ? "AN " : "A ";
}

std::string InjTypeBodyPartName(InjuryType type)
{
    // The type is checked here first, since InjTypeBodyPart would otherwise make an unknown type
    // read "ANKLE".
    return RowOf(type) ? Upper(kBodyPartNames[static_cast<size_t>(InjTypeBodyPart(type))]) : std::string();
}

// Tests the length against the scale from the bottom up; each branch relies on the ones above
// having taken the smaller codes. The type matters only for the lingering codes, where it sets the
// effectiveness.
std::string InjStatusText(Injury injury)
{
    const int32_t length = injury.length;
    if (length <= kInjuryHealed)
        return "Ready to play";
    // Codes below kInjuryPlays are after-effects: he has no time to sit out, so the text tells how
    // much of himself he has.
    if (length < kInjuryPlays) {
        switch (InjStatusStep(InjEffectiveness(injury))) {
        case InjuryStatus::Probable:
            return "Probable";
        case InjuryStatus::Questionable:
            return "Questionable";
        default:
            return "Doubtful";
        }
    }
    if (length < kInjuryQuarters)
        return "Will return";
    if (length == kInjuryQuarters)
        return "1 quarter";
    // kInjuryQuarters itself has been dealt with above, so the number starts at 2 and the plural
    // holds.
    if (length < kInjuryGame)
        return Format("%d quarters", length - (kInjuryQuarters - 1));
    if (length == kInjuryGame)
        return "Out for game";
    if (length < kInjurySeason) {
        const int32_t weeks = WeeksShown(length);
        return weeks == 1 ? std::string("1 week") : Format("%d weeks", weeks);
    }
    return length == kInjurySeason ? "Out for season" : "Career ending";
}

// The same ladder as InjStatusText, in a few letters. Here the plays left are counted too, and one
// quarter needs no case of its own.
std::string InjStatusShort(Injury injury)
{
    const int32_t length = injury.length;
    if (length <= kInjuryHealed)
        return {};
    if (length < kInjuryPlays) {
        switch (InjStatusStep(InjEffectiveness(injury))) {
        case InjuryStatus::Probable:
            return "PRB";
        case InjuryStatus::Questionable:
            return "QST";
        default:
            return "DBT";
        }
    }
    // The first code of plays counts as 1, so kInjuryPlays + 4 gives "5P"; the quarters below work
    // the same way.
    if (length < kInjuryQuarters)
        return Format("%dP", length - (kInjuryPlays - 1));
    if (length < kInjuryGame)
        return Format("%dQ", length - (kInjuryQuarters - 1));
    if (length == kInjuryGame)
        return "GAME";
    if (length < kInjurySeason)
        return Format("%dW", WeeksShown(length));
    return length == kInjurySeason ? "BRK" : "CAR";
}

// How much of himself a player with an after-effect has, from the floor of his type's class at
// code 9 up towards 1 as the code falls. An injury that isn't lingering gives 1, since its cost is
// worked out in InjApplyToRatings.
core::Real24 InjEffectiveness(Injury injury)
{
    using core::Real24;
    if (!injury.Lingers())
        return 1.0f;
    // A code of 1 would be the full share and 9 none of it; 5 gives 1 - 4 x 0.125 = 0.5.
    const Real24 share = 1 - Real24(injury.length - 1) * kLingeringStep;
    const Real24 floor = kLingeringFloor[static_cast<size_t>(InjTypeClass(injury.type))];
    // Spreads the share between the class's floor and 1. At code 5 a type of the Months class,
    // with its floor of 0.4, gives 0.4 + 0.6 x 0.5 = 0.7, and one of the Season class 0.5. The
    // Career class has a floor of 1 and so loses nothing here.
    return floor + (1 - floor) * share;
}

// Counts how many marks, 0.2 apart from 1 down, lie above the value, and uses the count as the
// status. An effectiveness of 0.95 is below 1 only and gives 1; 0.7 is below 1 and 0.8 and gives
// 2; 0.5 gives 3.
InjuryStatus InjStatusStep(core::Real24 effectiveness)
{
    if (effectiveness == 1.0f)
        return InjuryStatus::Fit;
    core::Real24 mark = 1.0f;
    int32_t step = 0;
    while (effectiveness + kStatusTolerance < mark && step <= kWorstStatusStep) {
        mark -= kStatusStep;
        ++step;
    }
    // The loop can run one step past the worst status, as it does for 0.3, so the count is cut
    // back to 3 before the cast.
    return static_cast<InjuryStatus>(std::min(step, kWorstStatusStep));
}

// For whole weeks only: anything up to the rest of the game is 0, and from the season up the code
// itself comes back, which callers must not take for a number of weeks. The count runs from code
// 0, where WeeksShown starts at kInjuryWeeks, so the two answer different questions.
int32_t InjWeeksOut(int32_t length)
{
    if (length <= kInjuryGame)
        return 0;
    if (length >= kInjurySeason)
        return length;
    return length / kInjuryUnitsPerWeek + 1;
}

// Null goes back to the franchise's generator. The source stays in force for all later draws,
// until the next call.
void InjSetRandom(InjuryRandom source)
{
    State().random = source;
}

// The source must give 0 to count - 1: InjPickType uses the number as a place among its matches,
// and the length draws rely on the same range.
int32_t InjDraw(int32_t count)
{
    const InjuryRandom source = State().random ? State().random : FranRandom;
    return source(0, count);
}

InjuryType InjPickType(InjuryClass severity, BodyPart part)
{
    const auto index = static_cast<size_t>(severity);
    // The class may be a cast number, so it is checked before it is used as an index.
    if (index >= kClassFirstType.size())
        return kNoInjuryType;
    const InjuryType first = kClassFirstType[index];
    int32_t matches = 0;
    // Counts the class's types that hurt the part, so that each of them is equally likely if the
    // source is even. The walk may stop at the first other class because the classes stand in
    // blocks.
    for (InjuryType type = first; type < kInjuryTypeCount && InjTypeClass(type) == severity; ++type)
        matches += InjTypeBodyPart(type) == part;
    if (matches > 0) {
        int32_t pick = InjDraw(matches);
        // Needs no end test, since the draw is below the number of matches just counted. For a
        // career-ending knee the matches are types 226 to 229: a draw of 2 passes over 226 and 227
        // and returns 228.
        for (InjuryType type = first;; ++type) {
            // The part is compared first, so that only a matching type uses up the count.
            if (InjTypeBodyPart(type) == part && pick-- == 0)
                return type;
        }
    }
    // No injury of this class hurts that part: the nearest lighter one that does.
    for (InjuryType type = first; type >= 0; --type) {
        // The Weeks class has no arm injury, for example, so the search runs down from 126 to type
        // 85, the strained tricep of the Game class. The Plays class has a type for every part in
        // the table, so a known part always finds one.
        if (InjTypeBodyPart(type) == part)
            return type;
    }
    return kNoInjuryType;
}

// An unknown class gives a healed length, so the caller gets no injury time instead of an error.
int32_t InjLengthForClass(InjuryClass severity)
{
    const auto index = static_cast<size_t>(severity);
    if (index >= kClassLengths.size())
        return kInjuryHealed;
    const ClassLength& length = kClassLengths[index];
    // A fixed length takes no number from the source, so the Game, Season and Career classes leave
    // its sequence as it was.
    return length.draws > 0 ? length.lowest + InjDraw(length.draws) : length.lowest;
}

// The class by the time he misses, which can differ from InjTypeClass: InjReservePlace, for one,
// gives a light type the length of a season and keeps the type.
InjuryClass InjClassOfLength(int32_t length)
{
    InjuryClass found = InjuryClass::Plays;
    for (size_t i = 0; i < kClassLengths.size(); ++i)
        if (length >= kClassLengths[i].lowest)
            found = static_cast<InjuryClass>(i);
    return found;
}

// The code of the after-effect, 2 to 9, for types marked as lingering; the others, and unknown
// types, are healed at once and draw nothing.
int32_t InjLingerStart(InjuryType type)
{
    const InjuryTypeRow* row = RowOf(type);
    return row && row->lingers ? kLingerStartLowest + InjDraw(kLingerStartDraws) : kInjuryHealed;
}

// One step of recovery for a lingering code; the new code comes back and the caller stores it. A
// type that doesn't linger is healed whatever its length.
int32_t InjLingerHeal(Injury injury, int32_t toughness)
{
    using core::Real24;
    const InjuryTypeRow* row = RowOf(injury.type);
    if (!row || !row->lingers)
        return kInjuryHealed;
    // Twice the toughness as a share of 99, but at least 1, so that even the least tough player
    // gets better with each call: 30 gives 1 and 99 gives 2.
    const Real24 recovery = std::max(Real24(2 * toughness) / kHighestRatingValue, Real24(1.0f));
    const Real24 left = Real24(injury.length - 1) - recovery;
    // The fraction is cut off, so a toughness of 50 already takes two codes off: from 9, 8 - 1.01
    // = 6.99 becomes 6, and the new code is 7. Up to 49 it is one code a call. Code 9 thus needs
    // four calls to heal from 50 up, and eight below. Less than one step left counts as healed.
    return left < 1.0f ? kInjuryHealed : left.Truncate() + 1;
}

// Lowers the ratings in place by one factor and returns it, for values that are not among the
// ratings. It must start from the healthy ratings: a factor of 0.75 turns 81 into 60, and a second
// call would make that 45.
core::Real24 InjApplyToRatings(int32_t toughness, Injury injury, Ratings& ratings)
{
    using core::Real24;
    Real24 factor;
    if (injury.Lingers()) {
        // An after-effect costs half of what the effectiveness lacks: 0.5 becomes a factor of
        // 0.75, and so never below 0.5.
        factor = InjEffectiveness(injury) * 0.5f + 0.5f;
    } else {
        const Real24 tough = Real24(toughness) / kHighestRatingValue;
        switch (InjTypeClass(injury.type)) {
        case InjuryClass::Plays:
            // From 0.75 for no toughness to 0.95 for 99, less up to 0.2 for the plays still to go.
            // With toughness 99, nine codes above kInjuryPlays give 0.95 - 0.2 = 0.75. The formula
            // expects a length of plays.
            factor = 0.75f + 0.2f * tough - 0.2f * Real24(injury.length - kInjuryPlays) / 9;
            break;
        case InjuryClass::Quarters:
            // With toughness 99 the first quarter code gives 0.75; with none, the second gives
            // 0.45 - 0.05 = 0.4.
            factor = 0.45f + 0.3f * tough - 0.05f * Real24(injury.length - kInjuryQuarters);
            break;
        default:
            // The Game class and worse: toughness no longer counts, only the length. A
            // career-ending length gives 0.25, and the factor rises as the length gets shorter, to
            // 0.5 at 232 codes less.
            factor = (Real24(kInjuryCareer - injury.length) / 232 + 1) * 0.25f;
            break;
        }
    }
    // A light injury that was aggravated keeps its type with a length of weeks, where its formula falls below 0;
    // a rating can lose all of itself, but no more.
    factor = std::clamp(factor, Real24(0.0f), Real24(1.0f));
    // Only the ratings of the hurt part's group change, each rounded down; an injury to the head
    // touches awareness alone.
    for (const Attribute attribute : AffectedRatings(InjTypeBodyPart(injury.type)))
        ratings[attribute] = (factor * ratings[attribute]).Truncate();
    return factor;
}

// For a player who takes part in spite of his injury: lowers his ratings and returns the overall
// that goes with them. The caller's ratings and resistance are both changed, so neither may have
// been lowered for this injury before.
int32_t InjApplyToPlayer(Position position, int32_t toughness, Injury injury, Ratings& ratings, int32_t& resistance)
{
    const core::Real24 factor = InjApplyToRatings(toughness, injury, ratings);
    // Resistance falls by the same factor whichever part is hurt, unlike the ratings.
    resistance = (factor * resistance).Truncate();
    // The overall takes all of his rating attributes, the lowered ones among them.
    return PlayerOverall(position, ratings, OverallRange::Clamped);
}

}  // namespace franchise
