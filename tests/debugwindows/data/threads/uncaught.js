// A host call that raises a value that is no Error object.
function update() {
    Host.raise("plain text");
}
