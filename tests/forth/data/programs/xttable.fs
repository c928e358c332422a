: ADD + ; : SUB - ; : MUL * ;
CREATE OPS ' ADD , ' SUB , ' MUL ,
: APPLY ( a b i -- n ) CELLS OPS + @ EXECUTE ;
: SHOW 3 0 DO 12 4 I APPLY . LOOP NL ;
SHOW
