/*
 * Checks a container, picks the cipher by name and restores a copy of the payload, which replaces
 * out only once the checks have passed. Name and key are read from the owner at each call, so
 * changes to them apply to the next one.
 */
#include "data/TanbrookDataDecryption.h"

class TanbrookDataDecryption::Impl {
 public:
  explicit Impl(TanbrookDataDecryption& owner) : owner_(owner) {}

  bool Decrypt(const std::string& input, std::string& out) {
    if (input.size() <= kSignatureSize || !IsEncrypted(input)) return false;
    Cipher cipher = CipherForName(owner_.AlgorithmName);
    if (cipher == Cipher::None) return false;
    std::string payload(input, kSignatureSize);
    Inverse(cipher, owner_.Key, reinterpret_cast<uint8_t*>(payload.data()), payload.size());
    out = std::move(payload);
    return true;
  }

 private:
  TanbrookDataDecryption& owner_;
};

TanbrookDataDecryption::TanbrookDataDecryption() : impl_(std::make_unique<Impl>(*this)) {}
TanbrookDataDecryption::~TanbrookDataDecryption() = default;

bool TanbrookDataDecryption::Decrypt(const std::string& input, std::string& out) { return impl_->Decrypt(input, out); }
