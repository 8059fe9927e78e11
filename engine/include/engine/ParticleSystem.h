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
  bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  PositionType getPositionType() const { return positionType_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  int getTotalParticles() const { return totalParticles_; }
  void setTotalParticles(int n) { totalParticles_ = std::max(0, n); }
  float getLife() const { return life_; }
  void setLife(float s) { life_ = s; }
  float getEmissionRate() const { return emissionRate_; }
  void setEmissionRate(float r) { emissionRate_ = r; }
  const Color4F& getStartColor() const { return startColor_; }
  void setStartColor(const Color4F& c) { startColor_ = c; }
  const Color4F& getStartColorVar() const { return startColorVar_; }
  void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
  const Color4F& getEndColor() const { return endColor_; }
  void setEndColor(const Color4F& c) { endColor_ = c; }
  const Color4F& getEndColorVar() const { return endColorVar_; }
  void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
  const std::string& getTextureFile() const { return texture_; }
  void setTextureFile(const std::string& file);
  // Live particles, for tests and tools: position in the emission space.
  std::vector<Vec2> getParticlePositions() const;
  const Vec2& getGravity() const { return gravity_; }
  void setGravity(const Vec2& g) { gravity_ = g; }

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

  float duration_ = DURATION_INFINITY;
  float elapsed_ = 0.f;
  float emitCounter_ = 0.f;
  bool active_ = true;
  bool autoRemove_ = false;
  PositionType positionType_ = PositionType::FREE;
  int totalParticles_ = 0;
  float life_ = 1.f, lifeVar_ = 0.f;
  float emissionRate_ = 0.f;
  float angle_ = 90.f, angleVar_ = 0.f;
  float speed_ = 0.f, speedVar_ = 0.f;
  Vec2 gravity_, posVar_;
  float startSize_ = 16.f, startSizeVar_ = 0.f, endSize_ = -1.f, endSizeVar_ = 0.f;
  Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
  bool additive_ = false;
  std::string texture_, textureFull_;
  bool textureChecked_ = false;
  unsigned long long seed_ = 0x2545F4914F6CDD1Dull;
  std::vector<Particle> particles_;
};

using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
