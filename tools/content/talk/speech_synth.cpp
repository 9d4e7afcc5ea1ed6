/*
 * Speaks a line of text into 16-bit samples through eSpeak NG, keeping each result in a cache
 * folder. Speak looks for a cached file first and starts the engine only when a line has to be
 * spoken, so a run with a full cache never starts it. The engine hands over its samples through
 * the Collect callback, which appends to the vector that gCollecting points to; as that pointer is
 * global, calls to Speak must not overlap.
 */
#include "content/talk/speech_synth.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace content::talk {

namespace {

constexpr int kWordsPerMinute = 165;
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

std::vector<int16_t>* gCollecting = nullptr;

// The engine also calls with null samples to mark the end; returning 0 lets it go on.
int Collect(short* samples, int count, espeak_EVENT*)
{
    if (samples != nullptr && gCollecting != nullptr)
        gCollecting->insert(gCollecting->end(), samples, samples + count);
    return 0;
}

// The 64-bit FNV-1a hash. Reading unsigned characters keeps UTF-8 bytes above 0x7F from being
// sign-extended.
uint64_t Hash(const std::string& text)
{
    uint64_t hash = kFnvOffset;
    for (unsigned char c : text)
        hash = (hash ^ c) * kFnvPrime;
    return hash;
}

std::filesystem::path CacheFile(const std::filesystem::path& cache, const std::string& key)
{
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(Hash(key)));
    return cache / name;
}

}  // namespace

SpeechSynth::SpeechSynth(std::filesystem::path cache, std::string voice)
    : cache_(std::move(cache)), voice_(std::move(voice))
{
    std::filesystem::create_directories(cache_);
}

SpeechSynth::~SpeechSynth()
{
    if (started_)
        espeak_ng_Terminate();
}

void SpeechSynth::Start()
{
    espeak_ng_InitializePath(nullptr);
    if (espeak_ng_Initialize(nullptr) != ENS_OK)
        throw std::runtime_error("the speech synthesiser could not start");
    // Set before the remaining steps, so that the destructor shuts the engine down even if one of
    // them throws.
    started_ = true;
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK ||
        espeak_ng_GetSampleRate() != static_cast<int>(kSpeechRate))
        throw std::runtime_error("the speech synthesiser has no output at 22050 Hz");
    if (espeak_ng_SetVoiceByName(voice_.c_str()) != ENS_OK)
        throw std::runtime_error("the speech synthesiser has no voice \"" + voice_ + "\"");
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    espeak_SetSynthCallback(Collect);
}

std::vector<int16_t> SpeechSynth::Speak(const std::string& text)
{
    // The key is voice and text; the speaking rate is not in it, so a change of kWordsPerMinute
    // calls for an empty cache.
    const std::filesystem::path cached = CacheFile(cache_, voice_ + '\n' + text);
    if (std::ifstream in{cached, std::ios::binary}) {
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        // The low byte must be unsigned, or its sign would flood the high byte: E8 03 reads as
        // 1000.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | bytes[2 * i + 1] << 8);
        // An empty file counts as not cached, and the line is spoken anew.
        if (!samples.empty())
            return samples;
    }
    if (!started_)
        Start();
    std::vector<int16_t> samples;
    gCollecting = &samples;
    const espeak_ERROR spoken =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    const espeak_ng_STATUS synced = espeak_ng_Synchronize();
    // Cleared before the check, as a throw would leave it pointing to a dead vector.
    gCollecting = nullptr;
    if (spoken != EE_OK || synced != ENS_OK || samples.empty())
        throw std::runtime_error("the line \"" + text + "\" could not be spoken");
    // Written under another name and then renamed, so an interrupted run leaves no shortened file
    // under the cached name. The inner block closes the stream before the rename.
    const std::filesystem::path partial = cached.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        for (int16_t s : samples) {
            out.put(static_cast<char>(s & 0xFF));
            out.put(static_cast<char>((s >> 8) & 0xFF));
        }
    }
    std::filesystem::rename(partial, cached);
    return samples;
}

}  // namespace content::talk
