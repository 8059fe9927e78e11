/*
 * Builds a container from the owner's signature block and the input, then scrambles it with the
 * owner's current key and algorithm name. The work happens in a local string, so out changes only
 * on success.
 */
#include "data/TanbrookDataEncryption.h"

class TanbrookDataEncryption::Impl {
 public:
  explicit Impl(TanbrookDataEncryption& owner) : owner_(owner) {}

  bool Encrypt(const std::string& input, std::string& out) {
    Cipher cipher = CipherForName(owner_.AlgorithmName);
    if (cipher == Cipher::None) return false;
    std::string container(reinterpret_cast<const char*>(owner_.Signature), kSignatureSize);
    container += input;
    // Starts behind the signature, which must stay readable for IsEncrypted; 10 input bytes give
    // 74 in all.
    Forward(cipher, owner_.Key, reinterpret_cast<uint8_t*>(container.data()) + kSignatureSize, input.size());
    out = std::move(container);
    return true;
  }

 private:
  TanbrookDataEncryption& owner_;
};

TanbrookDataEncryption::TanbrookDataEncryption() : impl_(std::make_unique<Impl>(*this)) {}
TanbrookDataEncryption::~TanbrookDataEncryption() = default;

bool TanbrookDataEncryption::Encrypt(const std::string& input, std::string& out) { return impl_->Encrypt(input, out); }
