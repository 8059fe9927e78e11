#pragma once
// Particle effects from a property list (the usual particle-designer keys:
// duration, maxParticles, particleLifespan, angle, speed, gravityx/y,
// start/finish colours and sizes, textureFileName, positionType).
// Emission is deterministic: each system has its own seeded generator.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Value.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  static constexpr float DURATION_INFINITY = -1.f;
  enum class PositionType {
    FREE,      // particles stay where they were emitted in the world
    RELATIVE,  // they follow the emitter's parent
    GROUPED,   // they follow the emitter
  };
  // Null and a log line (category "particle") when the file is missing or empty.
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithValueMap(const ValueMap& dictionary, const std::string& baseDir = "");
  static ParticleSystem* create(const ValueMap& dictionary) { return createWithValueMap(dictionary); }
  bool init() override;
  bool init(const ValueMap& dictionary, const std::string& baseDir);

  void resetSystem();  // restart emission from time 0, particles cleared
  void stopSystem();   // stop emitting; live particles finish their lives
  bool isActive() const { return active_; }
  bool isFull() const { return static_cast<int>(particles_.size()) >= s_.totalParticles; }
  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  float getDuration() const { return s_.duration; }
  void setDuration(float seconds) { s_.duration = seconds; }
  PositionType getPositionType() const { return s_.positionType; }
  void setPositionType(PositionType t) { s_.positionType = t; }
  int getTotalParticles() const { return s_.totalParticles; }
  void setTotalParticles(int n) { s_.totalParticles = std::max(0, n); }
  float getLife() const { return s_.life; }
  void setLife(float s) { s_.life = s; }
  float getEmissionRate() const { return s_.emissionRate; }
  void setEmissionRate(float r) { s_.emissionRate = r; }
  const Color4F& getStartColor() const { return s_.startColor; }
  void setStartColor(const Color4F& c) { s_.startColor = c; }
  const Color4F& getStartColorVar() const { return s_.startColorVar; }
  void setStartColorVar(const Color4F& c) { s_.startColorVar = c; }
  const Color4F& getEndColor() const { return s_.endColor; }
  void setEndColor(const Color4F& c) { s_.endColor = c; }
  const Color4F& getEndColorVar() const { return s_.endColorVar; }
  void setEndColorVar(const Color4F& c) { s_.endColorVar = c; }
  const std::string& getTextureFile() const { return texture_; }
  void setTextureFile(const std::string& file);
  // Live particles, for tests and tools: position in the emission space.
  std::vector<Vec2> getParticlePositions() const;
  const Vec2& getGravity() const { return s_.gravity; }
  void setGravity(const Vec2& g) { s_.gravity = g; }

  void onEnter() override;
  void update(float dt) override;
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  struct Particle {
    Vec2 pos, velocity;
    Color4F color, deltaColor;
    float size, deltaSize;
    float timeToLive;
  };
  // What a description sets, read from its value map once per file.
  struct Settings {
    float duration = DURATION_INFINITY;
    PositionType positionType = PositionType::FREE;
    int totalParticles = 0;
    float life = 1.f, lifeVar = 0.f;
    float emissionRate = 0.f;
    float angle = 90.f, angleVar = 0.f;
    float speed = 0.f, speedVar = 0.f;
    Vec2 gravity, posVar;
    float startSize = 16.f, startSizeVar = 0.f, endSize = -1.f, endSizeVar = 0.f;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    bool additive = false;
    bool hasTexture = false;
    std::string texture;
  };
  static Settings readSettings(const ValueMap& dictionary, const std::string& baseDir);
  bool initWithSettings(const Settings& settings);
  float random11();  // -1..1
  void emit();
  AffineTransform spaceToWorld() const;

  // What the description set, changed since by the setters.
  Settings s_;
  float elapsed_ = 0.f;
  float emitCounter_ = 0.f;
  bool active_ = true;
  bool autoRemove_ = false;
  std::string texture_, textureFull_;
  bool textureChecked_ = false;
  unsigned long long seed_ = 0x2545F4914F6CDD1Dull;
  std::vector<Particle> particles_;
};

using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
