/*
 * Keeps the state a sound player would have and logs the calls made to it, without producing
 * sound. Calls that change or request something take mutex_, update the music fields, the
 * looping-effect map or the preload sets, and append a Record; the queries only read under the
 * same lock. The private helpers split in two: record and noteMissing expect the lock to be held,
 * while setVolume, setEffectPaused and setAllEffectsPaused take it themselves. Since std::mutex is
 * not recursive, mixing these up would deadlock or race.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <cstdio>

namespace engine {

namespace {

const char* kTag = "Audio";

// Limits a volume to 0..1, so 1.5 becomes 1 and -0.2 becomes 0. The test is negated because
// comparisons with NaN are false.
float clampUnit(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

AudioEngine::Record makeRecord(const char* call, const std::string& path = "", unsigned id = 0) {
    AudioEngine::Record r;
    r.call = call;
    r.path = path;
    r.id = id;
    return r;
}
} // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

ZAMO_RESET_WITH(instance, [] { AudioEngine::getInstance()->reset(); });

// The caller must already hold mutex_.
void AudioEngine::record(Record r) {
    records_.push_back(std::move(r));
}

// Runs under the caller's lock. It only warns: the calling method carries on as if the file
// existed. Paths that are found are not remembered, so they are checked again next time.
void AudioEngine::noteMissing(const std::string& path) {
    // Named once: a sound found missing is not looked for again on every play.
    if (path.empty() || reportedMissing_.count(path) || FileUtils::getInstance()->isFileExist(path)) return;
    reportedMissing_.insert(path);
    PLOG_W(kTag, "sound file not found: %s", path.c_str());
}

// The reference is to one of the volume members and may be written only after the lock is taken.
// The record holds the clamped value, not the one asked for.
void AudioEngine::setVolume(float& volume, float value, const char* call) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume = clampUnit(value);
    AudioEngine::Record r = makeRecord(call);
    r.value = volume;
    record(r);
}

// An id that is not in the map, such as that of a one-shot or stopped effect, changes no state,
// but the call is still recorded.
void AudioEngine::setEffectPaused(unsigned id, bool paused, const char* call) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = loopingEffects_.find(id);
    if (it != loopingEffects_.end()) it->second = paused;
    record(makeRecord(call, "", id));
}

void AudioEngine::setAllEffectsPaused(bool paused, const char* call) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& kv : loopingEffects_) kv.second = paused;
    record(makeRecord(call));
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    noteMissing(path);
    preloadedMusic_.insert(path);
    record(makeRecord("preloadBackgroundMusic", path));
}

// Replaces whatever track was current and clears a pause left from it, so the new track counts as
// playing at once.
void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    noteMissing(path);
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    AudioEngine::Record r = makeRecord("playBackgroundMusic", path);
    r.loop = loop;
    record(r);
}

// music_ keeps its path after the stop, so this record and those of later pause or resume calls
// can still name the track. The value field carries releaseData as 1 or 0; recordLines doesn't
// print it, so read it through records().
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) preloadedMusic_.erase(music_);
    AudioEngine::Record r = makeRecord("stopBackgroundMusic", music_);
    r.value = releaseData ? 1.0f : 0.0f;
    record(r);
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag changes only while a track is current, so a pause with no music can't mark the next
    // one as paused.
    if (musicPlaying_) musicPaused_ = true;
    record(makeRecord("pauseBackgroundMusic", music_));
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (musicPlaying_) musicPaused_ = false;
    record(makeRecord("resumeBackgroundMusic", music_));
}

void AudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(makeRecord("rewindBackgroundMusic", music_));
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPlaying_ && !musicPaused_;
}

// A paused track is still current and is returned; after a stop the result is empty although
// music_ still holds the path.
std::string AudioEngine::currentBackgroundMusic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPlaying_ ? music_ : "";
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    setVolume(musicVolume_, volume, "setBackgroundMusicVolume");
}

// Each call takes a new id, but only looping effects enter the map, since nothing here reports
// when a one-shot ends. After a reset, a one-shot gets id 1 and a loop id 2, and the map then
// holds just 2, not paused.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    noteMissing(path);
    unsigned id = nextEffectId_++;
    if (loop) loopingEffects_[id] = false;
    AudioEngine::Record r = makeRecord("playEffect", path, id);
    r.loop = loop;
    r.pitch = pitch;
    r.pan = pan;
    r.gain = gain;
    record(r);
    return id;
}

void AudioEngine::pauseEffect(unsigned id) { setEffectPaused(id, true, "pauseEffect"); }

void AudioEngine::resumeEffect(unsigned id) { setEffectPaused(id, false, "resumeEffect"); }

// Erasing an id that isn't in the map does nothing, so stopping twice or stopping a one-shot is
// harmless.
void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    loopingEffects_.erase(id);
    record(makeRecord("stopEffect", "", id));
}

void AudioEngine::pauseAllEffects() { setAllEffectsPaused(true, "pauseAllEffects"); }

void AudioEngine::resumeAllEffects() { setAllEffectsPaused(false, "resumeAllEffects"); }

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    loopingEffects_.clear();
    record(makeRecord("stopAllEffects"));
}

void AudioEngine::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    noteMissing(path);
    preloadedEffects_.insert(path);
    record(makeRecord("preloadEffect", path));
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    preloadedEffects_.erase(path);
    record(makeRecord("unloadEffect", path));
}

bool AudioEngine::isEffectPreloaded(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return preloadedEffects_.count(path) > 0;
}

// Paused loops are left out: three loops with one paused give 2.
size_t AudioEngine::playingEffectCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& kv : loopingEffects_) n += kv.second ? 0 : 1;
    return n;
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::setEffectsVolume(float volume) { setVolume(effectsVolume_, volume, "setEffectsVolume"); }

// Unlike reset, this keeps the records, both volumes and the id counter, so effects played
// afterwards don't reuse earlier ids.
void AudioEngine::end() {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPlaying_ = false;
    musicPaused_ = false;
    loopingEffects_.clear();
    preloadedEffects_.clear();
    preloadedMusic_.clear();
    record(makeRecord("end"));
}

std::vector<AudioEngine::Record> AudioEngine::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

// Builds each line from the fields that matter to its call, for example "playBackgroundMusic
// BGM/a.mp3 loop=1" or "setEffectsVolume 0.5".
std::vector<std::string> AudioEngine::recordLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& r : records_) {
        std::string line = r.call;
        if (!r.path.empty()) line += " " + r.path;
        // Zero means that the call has no id, as ids start at 1.
        if (r.id) line += " id=" + std::to_string(r.id);
        if (r.call == "playEffect" || r.call == "playBackgroundMusic") {
            line += std::string(" loop=") + (r.loop ? "1" : "0");
        }
        if (r.call == "playEffect") {
            // The labels take 18 characters and a float printed with %g at most 12, so three of
            // them need 54 and the terminator.
            char buf[96];
            std::snprintf(buf, sizeof buf, " pitch=%g pan=%g gain=%g", r.pitch, r.pan, r.gain);
            line += buf;
        }
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test for the volume setters.
        if (r.call.rfind("set", 0) == 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " %g", r.value);
            line += buf;
        }
        lines.push_back(line);
    }
    return lines;
}

void AudioEngine::clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

// The missing-file names are cleared as well, so a file that is still missing is warned about
// again.
void AudioEngine::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
    music_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    nextEffectId_ = 1;
    loopingEffects_.clear();
    preloadedEffects_.clear();
    preloadedMusic_.clear();
    reportedMissing_.clear();
}

} // namespace engine
