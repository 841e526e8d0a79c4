/*
 * Picks catalogue entries at random by type, and loads the catalogue from JSON with a check of its
 * values. Load reads the file, fills a SoundMeta through the field codec and then asks RangeError
 * for the first bad value; a failure at any of these steps returns null, so a partly read
 * catalogue never reaches a caller. The pickers return pointers into the catalogue's own vectors,
 * which hold only while those vectors stay unchanged.
 */
#include "audio/SoundMeta.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/codecs.h"

namespace silicone {

namespace {

// Counts the matches, draws an index among them, then walks to that match. For types A, B, A and
// key A the count is 2, and a pick of 1 returns the third entry. pick drops only on a match,
// because && skips the decrement otherwise. No number is drawn when nothing matches.
template <class Entry, class Key, class KeyOf>
const Entry* PickEntry(const std::vector<Entry>& entries, Key key, KeyOf keyOf, eng::Random& random) {
    int count = 0;
    for (const auto& e : entries)
        if (keyOf(e) == key) ++count;
    if (count == 0) return nullptr;
    int pick = random.Range(0, count);
    for (const auto& e : entries)
        if (keyOf(e) == key && pick-- == 0) return &e;
    return nullptr;
}

// Both limits are allowed values, and an empty string means the value fits: for 0 to 1, 1 passes
// and 1.5 is reported.
std::string OutOfRange(const std::string& where, float v, float lo, float hi) {
    if (std::isfinite(v) && v >= lo && v <= hi) return {};
    return fmt::format("{}: expected a number from {} to {} (got {})", where, lo, hi, v);
}

}  // namespace

const GameplaySound* SoundMeta::GetGameplaySound(silicone::GameplaySounds sound, eng::Random& random) const {
    return PickEntry(
        gameplaySounds, sound, [](const GameplaySound& e) { return e.soundType; }, random);
}

const BackgroundMusic* SoundMeta::GetBackgroundMusic(silicone::BackgroundMusics music,
                                                     eng::Random& random) const {
    return PickEntry(
        backgroundMusic, music, [](const BackgroundMusic& e) { return e.musicType; }, random);
}

std::string SoundMeta::RangeError() const {
    std::string e;
    if (!(e = OutOfRange("/gameplayMinPitch", gameplayMinPitch, -3.0f, 3.0f)).empty()) return e;
    if (!(e = OutOfRange("/gameplayMaxPitch", gameplayMaxPitch, -3.0f, 3.0f)).empty()) return e;
    if (!(e = OutOfRange("/gameplaySoundsVolume", gameplaySoundsVolume, 0.0f, 1.0f)).empty()) return e;
    if (!(e = OutOfRange("/backgroundMusicVolume", backgroundMusicVolume, 0.0f, 1.0f)).empty()) return e;
    // There is no upper limit, so isfinite is needed: NaN < 0 is false and infinity is not
    // negative, and both would pass the second test.
    if (!std::isfinite(musicFadeTime) || musicFadeTime < 0.0f)
        return fmt::format("/musicFadeTime: expected a number of seconds, 0 or more (got {})", musicFadeTime);
    for (size_t i = 0; i < gameplaySounds.size(); ++i) {
        const std::string at = fmt::format("/gameplaySounds/{}", i);
        // SoundManager passes an entry's clip to the audio source without a null check, so an
        // entry without a clip has to fail here.
        if (!gameplaySounds[i].clip) return at + "/clip: expected an audio clip";
        if (!(e = OutOfRange(at + "/soundPrecent", gameplaySounds[i].soundPrecent, 0.0f, 1.0f)).empty())
            return e;
    }
    for (size_t i = 0; i < backgroundMusic.size(); ++i) {
        const std::string at = fmt::format("/backgroundMusic/{}", i);
        if (!backgroundMusic[i].clip) return at + "/clip: expected an audio clip";
        if (!(e = OutOfRange(at + "/soundPrecent", backgroundMusic[i].soundPrecent, 0.0f, 1.0f)).empty())
            return e;
    }
    return {};
}

}  // namespace silicone

namespace eng {

std::shared_ptr<silicone::SoundMeta> AssetTraits<silicone::SoundMeta>::Load(const std::filesystem::path& file,
                                                                            std::string& error) {
    json j;
    const std::string rel = AssetDatabase::PathOf(file);
    if (!AssetDatabase::ReadJson(rel, j, error)) return nullptr;
    auto meta = std::make_shared<silicone::SoundMeta>();
    CodecContext ctx;
    if (!FieldCodec<silicone::SoundMeta>::Read(j, *meta, ctx)) {
        error = rel + ": " + ctx.Describe();
        return nullptr;
    }
    if (const std::string range = meta->RangeError(); !range.empty()) {
        error = rel + ": " + range;
        return nullptr;
    }
    return meta;
}

}  // namespace eng
