// Placeholder until the host-bridge stand-ins land.
namespace platform {
int version() { return 1; }
}  // namespace platform
