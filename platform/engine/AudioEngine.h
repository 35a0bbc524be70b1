#pragma once
// The audio engine stand-in: nothing is played; every call is recorded in
// order so tests can read what was asked. Music keeps playing until stopped
// or paused (no track ever ends by itself); effect ids count up from 1.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    struct Record {
        std::string call;   // "playBackgroundMusic", "playEffect", "stopEffect", ...
        std::string path;   // the file, when the call has one
        unsigned id = 0;    // the effect id, when the call has one
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float value = 0.0f;  // volumes
    };

    static AudioEngine* getInstance();

    // ---- music
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const { return true; }
    std::string currentBackgroundMusic() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    // ---- effects
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    bool isEffectPreloaded(const std::string& path) const;
    // Looping effects still sounding (played, not stopped).
    size_t playingEffectCount() const;
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    // Stops everything and frees the data.
    void end();

    // ---- records (tests)
    std::vector<Record> records() const;
    // Calls in order, one short line each ("playEffect SE/a.mp3 id=1 loop=0").
    std::vector<std::string> recordLines() const;
    void clearRecords();
    // Back to a fresh engine (records, state, volumes, ids).
    void reset();

private:
    AudioEngine() = default;
    void record(Record r);
    void noteMissing(const std::string& path);
    void setVolume(float& volume, float value, const char* call);
    void setEffectPaused(unsigned id, bool paused, const char* call);
    void setAllEffectsPaused(bool paused, const char* call);

    mutable std::mutex mutex_;
    std::vector<Record> records_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    std::map<unsigned, bool> loopingEffects_;  // id -> paused
    std::set<std::string> preloadedEffects_;
    std::set<std::string> preloadedMusic_;
    std::set<std::string> reportedMissing_;
};

} // namespace engine
