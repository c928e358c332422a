function update() {
  var i = 0;
  while (true) { Threads.add("t" + i, i); i++; }
}
