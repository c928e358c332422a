\ Recursive Fibonacci numbers
: FIB ( n -- f ) DUP 2 < IF EXIT THEN DUP 1 - RECURSE SWAP 2 - RECURSE + ;
: FIBS 15 0 DO I FIB . LOOP NL ;
FIBS
