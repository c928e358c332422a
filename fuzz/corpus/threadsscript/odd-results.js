function getregs(id) { return { length: 2000 }; }
function update() { Threads.add2("x", Threads.shown("x")); Threads.setColumns2("y"); Threads.newqueue2("z"); }
