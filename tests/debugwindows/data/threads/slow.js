// Slow host calls in a loop: only the run's deadline ends it.
function update() {
    while (true)
        Host.slow();
}
