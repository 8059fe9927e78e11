#pragma once
#include <memory>
#include <string>

#include "data/TanbrookDataCryptBase.h"

class TanbrookDataEncryption : public TanbrookDataCryptBase {
 public:
  TanbrookDataEncryption();
  ~TanbrookDataEncryption();
  TanbrookDataEncryption(const TanbrookDataEncryption&) = delete;
  TanbrookDataEncryption& operator=(const TanbrookDataEncryption&) = delete;

  // out := signature block + the input scrambled by the cipher named by
  // AlgorithmName. False (out untouched) for a name outside the three, so a
  // typo never produces an unreadable container.
  bool Encrypt(const std::string& input, std::string& out);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};
