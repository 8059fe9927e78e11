// quillmere-tool container encrypt|decrypt --cipher NAME --key KEY IN OUT:
// writes IN's bytes into the data container, or takes them out of it.
// NAME is 1, 2, 3 or the cipher's name (GBK bytes or UTF-8 spelling).
// --key-file PATH reads the key from a file (first line) instead, so that it
// does not show in process lists or shell history.
#include <string>

#include "ToolCommand.h"
#include "data/FileAccess.h"
#include "data/TanbrookDataDecryption.h"
#include "data/TanbrookDataEncryption.h"

namespace {

std::string CipherName(const std::string& arg) {
  using B = TanbrookDataCryptBase;
  if (arg == "1" || arg == B::NameTanbrook1() || arg == "Tanbrook\xE7\xAE\x97\xE6\xB3\x95" "1") return B::NameTanbrook1();
  if (arg == "2" || arg == B::NameSimpleXor() || arg == "\xE7\xAE\x80\xE5\x8D\x95\xE5\xBC\x82\xE6\x88\x96")
    return B::NameSimpleXor();
  if (arg == "3" || arg == B::NameAccumulatingXor() || arg == "\xE5\xBC\x82\xE6\x88\x96\xE7\xB4\xAF\xE5\x8A\xA0")
    return B::NameAccumulatingXor();
  return {};
}

// The first line of the file, without its line end.
bool ReadKeyFile(const std::string& path, std::string& key) {
  std::string text;
  if (!FileAccess::ReadAll(path, text)) return false;
  key = text.substr(0, text.find_first_of("\r\n"));
  return true;
}

int RunContainer(const std::vector<std::string>& args) {
  if (args.empty() || (args[0] != "encrypt" && args[0] != "decrypt"))
    return ToolFail("container: first argument must be encrypt or decrypt");
  const bool encrypt = args[0] == "encrypt";
  std::string cipher, key, in, out;
  bool haveKey = false;
  std::vector<std::string> files;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--cipher" || a == "--key" || a == "--key-file") {
      if (i + 1 >= args.size()) return ToolFail("container: " + a + " needs a value");
      if (a == "--cipher") {
        cipher = CipherName(args[++i]);
        if (cipher.empty()) return ToolFail("container: unknown cipher '" + args[i] + "' (use 1, 2 or 3)");
      } else if (a == "--key-file") {
        if (!ReadKeyFile(args[++i], key)) return ToolFail("container: cannot read key file " + args[i]);
        haveKey = true;
      } else {
        key = args[++i];
        haveKey = true;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return ToolFail("container: unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (cipher.empty()) return ToolFail("container: --cipher is required");
  if (!haveKey) return ToolFail("container: --key or --key-file is required");
  if (files.size() != 2) return ToolFail("container: give exactly one input and one output file");
  in = files[0];
  out = files[1];

  std::string bytes, result;
  if (!FileAccess::ReadAll(in, bytes)) return ToolFail("container: cannot read " + in);
  if (encrypt) {
    TanbrookDataEncryption e;
    e.SetKey(key);
    e.AlgorithmName = cipher;
    if (!e.Encrypt(bytes, result)) return ToolFail("container: encryption failed");
  } else {
    TanbrookDataDecryption d;
    d.SetKey(key);
    d.AlgorithmName = cipher;
    if (!TanbrookDataCryptBase::IsEncrypted(bytes)) return ToolFail("container: " + in + " is not a data container");
    // A bare signature block is the container of an empty file.
    if (bytes.size() > TanbrookDataCryptBase::kSignatureSize && !d.Decrypt(bytes, result))
      return ToolFail("container: decryption failed");
  }
  if (!FileAccess::WriteToFile(out, result.data(), result.size())) return ToolFail("container: cannot write " + out);
  return 0;
}

QM_TOOL_COMMAND("container", "encrypt|decrypt --cipher 1|2|3|NAME --key KEY|--key-file PATH IN OUT: write or read the data container",
                RunContainer);

}  // namespace
