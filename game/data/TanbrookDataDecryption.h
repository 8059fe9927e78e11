#pragma once
#include <memory>
#include <string>

#include "data/TanbrookDataCryptBase.h"

class TanbrookDataDecryption : public TanbrookDataCryptBase {
 public:
  TanbrookDataDecryption();
  ~TanbrookDataDecryption();
  TanbrookDataDecryption(const TanbrookDataDecryption&) = delete;
  TanbrookDataDecryption& operator=(const TanbrookDataDecryption&) = delete;

  // The payload of a container, restored with the cipher named by
  // AlgorithmName. False (out untouched) when the input is not a container
  // with a payload (64 bytes or fewer, no signature) or the name is none of
  // the three ciphers.
  bool Decrypt(const std::string& input, std::string& out);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};
