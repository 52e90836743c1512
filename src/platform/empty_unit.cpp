// Placeholder unit for a subsystem library that has no code of its own yet.
namespace marlock_empty_unit { int unused = 0; }
