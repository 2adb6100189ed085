// Placeholder until the headless backend is built.
namespace zu {}
