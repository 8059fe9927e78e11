/*
 * Runs a particle effect as one scene node: a description is turned into Settings, and update()
 * then emits, moves and expires particles that draw() turns into quads. create() takes the
 * settings from a cache by file, while the other ways in read them from a value map, and both end
 * in initWithSettings(). The position type ties emit() and spaceToWorld() together, since one
 * stores positions in the space that the other maps to the world. Random numbers come from one
 * seeded sequence, so the number of draws per particle matters.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"
#include "engine/Plist.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// A missing key and a value that is not finite both give the fallback, so NaN or infinity from a
// damaged file does not reach the simulation.
float num(const ValueMap& m, const char* key, float fallback = 0.f) {
  auto it = m.find(key);
  if (it == m.end()) return fallback;
  float v = it->second.asFloat();
  return std::isfinite(v) ? v : fallback;
}
// Missing red, green and blue channels count as 1, which is white, unlike the variances below,
// where a missing channel means no variation.
Color4F colour(const ValueMap& m, const std::string& prefix, float fallbackAlpha) {
  return Color4F(num(m, (prefix + "Red").c_str(), 1.f), num(m, (prefix + "Green").c_str(), 1.f),
                 num(m, (prefix + "Blue").c_str(), 1.f), num(m, (prefix + "Alpha").c_str(), fallbackAlpha));
}
Color4F colourVar(const ValueMap& m, const std::string& prefix) {
  return Color4F(num(m, (prefix + "Red").c_str()), num(m, (prefix + "Green").c_str()),
                 num(m, (prefix + "Blue").c_str()), num(m, (prefix + "Alpha").c_str()));
}
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
constexpr int kMaxParticles = 10000;
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  // A description is read once per file, its texture looked for once too:
  // effects are made again and again while a level runs.
  static ParsedCache<Settings> descriptions;
  std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
  auto settings = full.empty() ? nullptr : descriptions.get(full, [&full](Settings& out) {
    const ValueMap dict = plistToValueMap(full);
    if (dict.empty()) return false;
    auto slash = full.find_last_of('/');
    // The directory keeps its trailing slash because readSettings() joins it to the picture name
    // by plain concatenation: "fx/fire.plist" gives "fx/".
    out = readSettings(dict, slash == std::string::npos ? std::string() : full.substr(0, slash + 1));
    return true;
  });
  if (!settings) {
    logError("particle", "missing or empty particle file " + plistFile);
    return nullptr;
  }
  auto* p = new (std::nothrow) ParticleSystem();
  if (p == nullptr || !p->initWithSettings(*settings)) {
    delete p;
    return nullptr;
  }
  p->autorelease();
  return p;
}

ParticleSystem* ParticleSystem::createWithValueMap(const ValueMap& dictionary, const std::string& baseDir) {
  return engine::create<ParticleSystem>(dictionary, baseDir);
}

// An empty map leaves maxParticles at 0, so such a system emits nothing.
bool ParticleSystem::init() { return init(ValueMap(), ""); }

bool ParticleSystem::init(const ValueMap& d, const std::string& baseDir) {
  return initWithSettings(readSettings(d, baseDir));
}

ParticleSystem::Settings ParticleSystem::readSettings(const ValueMap& d, const std::string& baseDir) {
  Settings s;
  // A negative duration is folded into DURATION_INFINITY, the one value that update() tests for an
  // effect without an end.
  s.duration = num(d, "duration", DURATION_INFINITY);
  if (s.duration < 0) s.duration = DURATION_INFINITY;
  s.totalParticles = std::clamp(static_cast<int>(num(d, "maxParticles", 0.f)), 0, kMaxParticles);
  s.life = std::max(0.f, num(d, "particleLifespan", 1.f));
  s.lifeVar = num(d, "particleLifespanVariance");
  // Without a stated rate, the system is filled once per lifetime: 100 particles living 2 seconds
  // give 50 a second. A life of 0 gives rate 0, which avoids the division and makes update() emit
  // nothing.
  s.emissionRate = num(d, "emissionRate", s.life > 0 ? static_cast<float>(s.totalParticles) / s.life : 0.f);
  s.angle = num(d, "angle", 90.f);
  s.angleVar = num(d, "angleVariance");
  s.speed = num(d, "speed");
  s.speedVar = num(d, "speedVariance");
  s.gravity = Vec2(num(d, "gravityx"), num(d, "gravityy"));
  s.posVar = Vec2(num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey"));
  s.startSize = num(d, "startParticleSize", 16.f);
  s.startSizeVar = num(d, "startParticleSizeVariance");
  // A negative finish size means that a particle keeps its start size; emit() tests for this.
  s.endSize = num(d, "finishParticleSize", -1.f);
  s.endSizeVar = num(d, "finishParticleSizeVariance");
  s.startColor = colour(d, "startColor", 1.f);
  s.startColorVar = colourVar(d, "startColorVariance");
  s.endColor = colour(d, "finishColor", 1.f);
  s.endColorVar = colourVar(d, "finishColorVariance");
  // The blend factors GL_SRC_ALPHA (770) / GL_ONE (1) mean additive.
  s.additive = static_cast<int>(num(d, "blendFuncDestination", 771.f)) == 1;
  int pt = static_cast<int>(num(d, "positionType", 0.f));
  s.positionType = pt == 1 ? PositionType::RELATIVE : pt == 2 ? PositionType::GROUPED : PositionType::FREE;
  auto tex = d.find("textureFileName");
  if (tex != d.end()) {
    // Records that the key was there, even with an empty name; initWithSettings() leaves texture_
    // alone when it was not.
    s.hasTexture = true;
    std::string name = tex->second.asString();
    std::string beside = baseDir + name;
    // A picture beside the description wins over one found by its bare name.
    s.texture = !name.empty() && FileUtils::getInstance()->isFileExist(beside) ? beside : name;
  }
  return s;
}

bool ParticleSystem::initWithSettings(const Settings& s) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  s_ = s;
  if (s.hasTexture) texture_ = s.texture;
  // Reserves room for at most 256 particles up front; a larger system grows the vector as it
  // fills.
  particles_.reserve(static_cast<size_t>(std::min(s_.totalParticles, 256)));
  scheduleUpdate();
  return true;
}

void ParticleSystem::setTextureFile(const std::string& file) {
  texture_ = file;
  // Makes the next draw() with live particles look the picture up again.
  textureChecked_ = false;
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const {
  std::vector<Vec2> out;
  for (auto& p : particles_) out.push_back(p.pos);
  return out;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

// Steps a 64-bit linear congruential generator, whose unsigned overflow simply wraps, and maps 24
// of its upper bits to about -1 to 1. The result depends on seed_ alone, so an added or dropped
// call shifts the values that follow.
float ParticleSystem::random11() {
  seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<float>((seed_ >> 33) & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.f;
}

// The seed is left as it is, so a restarted effect continues the random sequence instead of
// repeating it.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0.f;
  emitCounter_ = 0.f;
  particles_.clear();
}

// Ends emission but keeps the living particles, which update() lets run out.
void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = s_.duration;
  emitCounter_ = 0.f;
}

// Must match the space emit() stored the position in: world for FREE, the parent's for RELATIVE,
// the node's own for GROUPED.
AffineTransform ParticleSystem::spaceToWorld() const {
  switch (s_.positionType) {
    case PositionType::FREE: return AffineTransform::IDENTITY;
    case PositionType::RELATIVE: return getParent() ? getParent()->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    case PositionType::GROUPED: return getNodeToWorldTransform();
  }
  return AffineTransform::IDENTITY;
}

void ParticleSystem::emit() {
  Particle p;
  p.timeToLive = std::max(0.f, s_.life + s_.lifeVar * random11());
  if (!Director::getInstance()->isDrawing()) {
    // Nothing will draw it: only its life counts (it decides when the
    // system has finished). Its other draws are still taken, so the next
    // particle lives as long as it would in a drawn run.
    const int rest = 13 + (s_.endSize < 0 ? 0 : 1);
    // The 13 are two draws for position, one for angle, one for speed, four for each of the two
    // colours and one for start size. A finish size adds one more. Change this count together with
    // the draws below.
    for (int i = 0; i < rest; ++i) random11();
    particles_.push_back(p);
    return;
  }
  Vec2 local = getAnchorPointInPoints() + Vec2(s_.posVar.x * random11(), s_.posVar.y * random11());
  switch (s_.positionType) {
    // A FREE particle is fixed in the world at birth, so moving the emitter later does not drag it
    // along.
    case PositionType::FREE: p.pos = convertToWorldSpace(local); break;
    case PositionType::RELATIVE: p.pos = PointApplyAffineTransform(local, getNodeToParentTransform()); break;
    case PositionType::GROUPED: p.pos = local; break;
  }
  float a = degreesToRadians(s_.angle + s_.angleVar * random11());
  float s = s_.speed + s_.speedVar * random11();
  p.velocity = Vec2(std::cos(a) * s, std::sin(a) * s);
  auto vary = [&](const Color4F& c, const Color4F& v) {
    return Color4F(clamp01(c.r + v.r * random11()), clamp01(c.g + v.g * random11()), clamp01(c.b + v.b * random11()),
                   clamp01(c.a + v.a * random11()));
  };
  p.color = vary(s_.startColor, s_.startColorVar);
  Color4F end = vary(s_.endColor, s_.endColorVar);
  // Keeps the divisions below finite for a particle with no life. The deltas are per second: alpha
  // going from 1 to 0 over 2 seconds gives -0.5.
  float ttl = std::max(p.timeToLive, 1e-6f);
  p.deltaColor = Color4F((end.r - p.color.r) / ttl, (end.g - p.color.g) / ttl, (end.b - p.color.b) / ttl,
                         (end.a - p.color.a) / ttl);
  p.size = std::max(0.f, s_.startSize + s_.startSizeVar * random11());
  float endSize = s_.endSize < 0 ? p.size : std::max(0.f, s_.endSize + s_.endSizeVar * random11());
  p.deltaSize = (endSize - p.size) / ttl;
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (dt <= 0.f) return;
  // removeFromParent() at the end may drop the last other reference while this method is still
  // running.
  RefPtr<ParticleSystem> keep(this);
  if (active_ && s_.emissionRate > 0.f) {
    // This is the time between two particles, not a rate: 50 a second gives 0.02. With a counter
    // of 0.05, three are emitted and -0.01 is carried over, which delays the next one.
    float rate = 1.f / s_.emissionRate;
    emitCounter_ += dt;
    while (static_cast<int>(particles_.size()) < s_.totalParticles && emitCounter_ > 0.f) {
      emit();
      emitCounter_ -= rate;
    }
    // While the system is full, unused time would pile up and come out as a burst once particles
    // die, so it is capped at one interval.
    if (static_cast<int>(particles_.size()) >= s_.totalParticles) emitCounter_ = std::min(emitCounter_, rate);
  }
  if (active_) {
    elapsed_ += dt;
    if (s_.duration != DURATION_INFINITY && elapsed_ >= s_.duration) active_ = false;
  }
  const bool drawn = Director::getInstance()->isDrawing();
  for (auto& p : particles_) {
    p.timeToLive -= dt;
    if (!drawn) continue;  // where and how it shows matters only to a drawing
    // Velocity changes before position, so gravity already affects this frame's movement.
    p.velocity += s_.gravity * dt;
    p.pos += p.velocity * dt;
    p.color = Color4F(clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                      clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt));
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.timeToLive <= 0.f; }),
                   particles_.end());
  // Waits for the last particle, so an effect that has stopped emitting still fades out before it
  // leaves the scene.
  if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

// The node's own transform is not used, because spaceToWorld() picks the one that fits the stored
// positions.
void ParticleSystem::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  (void)world;
  if (particles_.empty()) return;
  AffineTransform space = spaceToWorld();
  if (!textureChecked_) {
    // Looked up once: a missing picture is logged once, then drawn as placeholders.
    textureChecked_ = true;
    auto* t = texture_.empty() ? nullptr : TextureCache::getInstance()->addImage(texture_);
    textureFull_ = pathOf(t);
  }
  const std::string& tex = textureFull_;
  Color4B m = state.modulatedColor();
  for (auto& p : particles_) {
    // The position is the centre of the quad: size 16 at (100, 50) starts at (92, 42).
    float h = p.size / 2;
    Color4B c(static_cast<uint8_t>(p.color.r * m.r), static_cast<uint8_t>(p.color.g * m.g),
              static_cast<uint8_t>(p.color.b * m.b), static_cast<uint8_t>(p.color.a * m.a));
    drawQuad(list, space, Rect(p.pos.x - h, p.pos.y - h, p.size, p.size), tex, Rect(), c, false, false, true,
             s_.additive ? BlendMode::Additive : BlendMode::Normal);
  }
}

}  // namespace engine
