// Bridge entry: filled in as the dispatchers land.
namespace tovra::bridge {}
