/*
 * Wraps a single function returning int in a namespace.
 */
namespace n {
int g() { return undeclared_name; }
}
