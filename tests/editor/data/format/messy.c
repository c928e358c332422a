#include <stdio.h>
static int   add(int a,int b){return a+b;}
int main(void)
{
int x=1;
  if(x){
printf("%d\n",add(x,2));
      x  =  x*2;
  }
    return   0;
}
